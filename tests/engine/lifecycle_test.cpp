/*
 * Steps an engine frame by frame through small scripted scenes and checks when hooks, routines,
 * delayed calls, destruction and scene loads take effect. A typical test registers a scene with
 * AddScene, loads it with Start, advances it with Frames and then compares what was recorded.
 * Recorder components write "label.event" lines into the shared journal, while Timed components
 * collect numbers in steps. The journal is cleared between phases, so an expectation covers only
 * what happened since the last clear. Pointers filled in by a scene builder are read only after
 * Start. The random number test at the end needs no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A recorder whose routine and delayed call also write to the journal.
class Sequencer : public Behaviour<Sequencer, Recorder> {
 public:
  static constexpr std::string_view kTypeName = "Sequencer";
  // No operation is bound here, so the name "Ping" that Start passes to Invoke has to come from
  // the bindings of Recorder.
  static void Bind(Binder<Sequencer>& b) { b.Base<Recorder>(); }
  using Behaviour::Behaviour;
  // The journal pointer is kept, not owned. Hooks write through it on later frames, so the vector
  // must outlive the component.
  Sequencer(std::vector<std::string>* journal, std::string name) {
    journal_ = journal;
    label = std::move(name);
  }
  // The base call comes first so that "a.Start" is logged before "a.routine-0", which
  // StartCoroutine produces at once by running Steps up to its first wait. The zero-delay Invoke
  // does not run here: its "a.Ping" appears later in the same frame, after Update.
  void Start() override {
    Recorder::Start();
    StartCoroutine(Steps());
    Invoke("Ping", 0.f);
  }
  Routine Steps() {
    journal_->push_back(label + ".routine-0");
    // Resumes in the following frame, between that frame's Update and LateUpdate.
    co_await next_frame();
    journal_->push_back(label + ".routine-1");
  }
};

class Lifecycle : public World {};

TEST_F(Lifecycle, FrameRunsHooksInTheirOrder) {
  AddScene("Race", [&](Scene& s) { s.CreateObject("A").AddComponent<Sequencer>(&journal, "a"); });
  Start("Race");
  // Awake and OnEnable belong to loading the scene and have run before any frame; Start waits for
  // the first frame.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  journal.clear();
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.routine-0", "a.Update", "a.Ping", "a.LateUpdate"));
  journal.clear();
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("a.Update", "a.routine-1", "a.LateUpdate"));
}

// Objects are created as a, b, c, but c is shown before b is enabled, so the expected order of
// Start calls is a, c, b.
TEST_F(Lifecycle, StartsRunInTheOrderComponentsBecameEnabled) {
  Recorder* late = nullptr;
  GameObject* hidden = nullptr;
  AddScene("Race", [&](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>(&journal, "a");
    late = &s.CreateObject("B").AddComponent<Recorder>(&journal, "b");
    late->SetEnabled(false);
    hidden = &s.CreateObject("C");
    hidden->AddComponent<Recorder>(&journal, "c");
    hidden->SetActive(false);
  });
  Start("Race");
  hidden->SetActive(true);
  late->SetEnabled(true);
  journal.clear();
  Frames(1);
  // Only the first three entries are compared, since the updates of the same frame follow them.
  EXPECT_THAT(std::vector(journal.begin(), journal.begin() + 3),
              ElementsAre("a.Start", "c.Start", "b.Start"));
}

TEST_F(Lifecycle, DisabledComponentStillAwakesButNeverStartsOrUpdates) {
  AddScene("Race", [&](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>(&journal, "a").SetEnabled(false);
  });
  Start("Race");
  Frames(3);
  // OnEnable is absent too: after three frames, Awake is the only hook that has run.
  EXPECT_THAT(journal, ElementsAre("a.Awake"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* doomed = nullptr;
  AddScene("Race", [&](Scene& s) {
    doomed = &s.CreateObject("Doomed");
    doomed->AddComponent<Recorder>(&journal, "d");
    doomed->CreateChild("Child").AddComponent<Recorder>(&journal, "c");
  });
  Start("Race");
  Frames(1);
  // A raw pointer can't tell that its object is gone; the Ref turns false once the object is
  // destroyed.
  Ref<GameObject> handle(doomed);
  engine->Destroy(*doomed);
  EXPECT_EQ(engine->Find("Doomed"), doomed) << "still there until the frame ends";
  journal.clear();
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine->Find("Doomed"), nullptr);
  // Both objects still get a full frame of updates after the Destroy call. Teardown then goes
  // parent first, finishing OnDisable and OnDestroy for one object before moving to the next.
  EXPECT_THAT(journal, ElementsAre("d.Update", "c.Update", "d.LateUpdate", "c.LateUpdate",
                                   "d.OnDisable", "d.OnDestroy", "c.OnDisable", "c.OnDestroy"));
}

TEST_F(Lifecycle, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject* prefab = nullptr;
  Recorder* outside = nullptr;
  AddScene("Race", [&](Scene& s) {
    outside = &s.CreateObject("Outside").AddComponent<Recorder>(&journal, "out");
    prefab = &s.CreateObject("Car");
    auto& root = prefab->AddComponent<Recorder>(&journal, "car");
    GameObject& wheel = prefab->CreateChild("Wheel");
    auto& inner = wheel.AddComponent<Recorder>(&journal, "wheel");
    // The links cover each case: down to a child object, to a component inside the tree, to a
    // component outside it, and from the child back up to the root.
    root.peer = &wheel;
    root.peers = {Ref<Recorder>(&inner), Ref<Recorder>(outside)};
    inner.peer = prefab;
  });
  Start("Race");
  Frames(1);
  journal.clear();
  GameObject& copy = engine->Instantiate(*prefab, nullptr);
  EXPECT_EQ(copy.Name(), "Car(Clone)");
  // These hooks run inside Instantiate, without a frame. The copy carries the original's labels
  // and journal, so clearing the journal beforehand is what ties these entries to the copy.
  EXPECT_THAT(journal, ElementsAre("car.Awake", "car.OnEnable", "wheel.Awake", "wheel.OnEnable"));

  auto* root = copy.GetComponent<Recorder>();
  GameObject* wheel = copy.FindChild("Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(root->peer.get(), wheel);
  EXPECT_EQ(root->peers[0].get(), wheel->GetComponent<Recorder>());
  EXPECT_EQ(root->peers[1].get(), outside) << "a reference out of the copied tree is kept";
  EXPECT_EQ(wheel->GetComponent<Recorder>()->peer.get(), &copy);
  EXPECT_EQ(prefab->GetComponent<Recorder>()->peer.get(), prefab->FindChild("Wheel"))
      << "the original is untouched";

  journal.clear();
  Frames(1);
  // Guards the begin() + 3 below, which needs at least three entries.
  ASSERT_GE(journal.size(), 3u);
  EXPECT_THAT(std::vector(journal.begin(), journal.begin() + 3),
              ElementsAre("car.Start", "wheel.Start", "out.Update"))
      << "the copy starts on the next frame, before anything updates";
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnlyButPathsReachHiddenOnes) {
  AddScene("Menu", [&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    GameObject& panel = canvas.CreateChild("Panel");
    panel.SetTag("Marker");
    GameObject& next = panel.CreateChild("Next");
    next.SetTag("Marker");
    // Hides Next through its parent while Next's own flag stays on, which is why ActiveSelf and
    // ActiveInHierarchy differ below.
    panel.SetActive(false);
    s.CreateObject("Visible").SetTag("Marker");
  });
  Start("Menu");
  EXPECT_EQ(engine->Find("Next"), nullptr);
  EXPECT_EQ(engine->FindWithTag("Marker")->Name(), "Visible");
  EXPECT_EQ(engine->FindGameObjectsWithTag("Marker").size(), 1u);
  GameObject* next = engine->FindByPath("Canvas/Panel/Next");
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->ActiveInHierarchy());
  EXPECT_TRUE(next->ActiveSelf());
  EXPECT_EQ(engine->FindByPath("Canvas/Panel/Next", /*includeInactive=*/false), nullptr);
  next->Parent()->SetActive(true);
  EXPECT_EQ(engine->Find("Next"), next);
  // Showing Panel brings back both Panel and Next, so the count goes from 1 to 3.
  EXPECT_EQ(engine->FindGameObjectsWithTag("Marker").size(), 3u);
}

TEST_F(Lifecycle, SceneLoadsIgnoreCaseAndKeepPersistentObjects) {
  AddScene("MENU", [&](Scene& s) {
    s.CreateObject("MenuThing").AddComponent<Recorder>(&journal, "menu");
    GameObject& music = s.CreateObject("Music");
    music.SetTag("MenuMusic");
    music.AddComponent<Recorder>(&journal, "music");
  });
  AddScene("GARAGE", [&](Scene& s) { s.CreateObject("GarageThing"); });
  Start("menu");
  ASSERT_NE(engine->ActiveScene(), nullptr);
  // The scene was asked for as "menu", yet it reports the name it was registered under.
  EXPECT_EQ(engine->ActiveScene()->Name(), "MENU");
  // Must come before the load is carried out, or Music would be destroyed along with MenuThing.
  engine->DontDestroyOnLoad(*engine->FindWithTag("MenuMusic"));

  EXPECT_FALSE(engine->LoadScene("nowhere"));
  EXPECT_TRUE(log.Contains("nowhere"));
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "MENU") << "an unknown scene changes nothing";

  journal.clear();
  ASSERT_TRUE(engine->LoadScene("garage"));
  EXPECT_NE(engine->Find("MenuThing"), nullptr) << "the load waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "GARAGE");
  EXPECT_EQ(engine->Find("MenuThing"), nullptr);
  EXPECT_NE(engine->Find("GarageThing"), nullptr);
  EXPECT_NE(engine->FindWithTag("MenuMusic"), nullptr);
  EXPECT_THAT(journal, ::testing::Contains("menu.OnDestroy"));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("music.OnDestroy")));
}

TEST_F(Lifecycle, BackgroundLoadReportsProgressThenActivates) {
  AddScene("Boot", [](Scene& s) { s.CreateObject("Boot"); });
  AddScene("MENU", [](Scene& s) { s.CreateObject("Menu"); });
  Start("Boot");
  auto load = engine->LoadSceneAsync("Menu");
  ASSERT_NE(load, nullptr);
  std::vector<float> progress;
  int frames = 0;
  // The limit of 20 frames makes a load that never finishes fail the check below instead of
  // hanging the test.
  while (!load->isDone && frames < 20) {
    Frames(1);
    ++frames;
    progress.push_back(load->progress);
  }
  ASSERT_TRUE(load->isDone);
  EXPECT_GE(frames, 3) << "a background load takes a few frames";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(engine->ActiveScene()->Name(), "MENU");
  // An unknown name yields null at once, not an operation that never completes.
  EXPECT_EQ(engine->LoadSceneAsync("Nowhere"), nullptr);
}

// ---- step routines and delayed calls ---------------------------------------------------------

class Timed : public Behaviour<Timed> {
 public:
  static constexpr std::string_view kTypeName = "Timed";
  // Only bound names can be reached by Invoke, InvokeRepeating and CallMethod; the other routines
  // are called directly.
  static void Bind(Binder<Timed>& b) {
    b.Method("Tick", &Timed::Tick).Method("Countdown", &Timed::Countdown);
  }

  // Records 3 at once, then 2, 1 and 0 after one, two and three seconds of scaled time.
  Routine Countdown() {
    for (int i = 3; i > 0; --i) {
      steps.push_back(i);
      co_await wait_seconds(1.f);
    }
    steps.push_back(0);
  }
  // Stays suspended until Inner has ended, so 11 always falls between 10 and 12.
  Routine Outer() {
    steps.push_back(10);
    co_await Inner();
    steps.push_back(12);
  }
  Routine Inner() {
    co_await wait_until([this] { return gate; });
    steps.push_back(11);
  }
  Routine SelfStopping() {
    steps.push_back(20);
    // Control returns from this call into the running body, so the coroutine's state has to
    // survive until the next co_await, where it is suspended for good.
    StopAllCoroutines();
    co_await next_frame();
    steps.push_back(21);  // never reached
  }
  void Tick() { ++ticks; }

  std::vector<int> steps;
  bool gate = false;
  int ticks = 0;
};

class Routines : public World {
 protected:
  // The builder stores the component in timed_, so the pointer may be dereferenced only once Start
  // has loaded the scene.
  Timed& Make() {
    AddScene("S", [this](Scene& s) { timed_ = &s.CreateObject("T").AddComponent<Timed>(); });
    Start("S");
    return *timed_;
  }
  Timed* timed_ = nullptr;
};

TEST_F(Routines, WaitsRunInScaledTimeAndPauseHoldsThem) {
  Timed& t = Make();
  t.StartCoroutine(t.Countdown());
  EXPECT_THAT(t.steps, ElementsAre(3)) << "a routine runs at once up to its first wait";
  Frames(30);  // one second
  EXPECT_THAT(t.steps, ElementsAre(3, 2));
  engine->time().SetTimeScale(0.f);
  // At normal scale these 120 frames would be four seconds, enough to finish the countdown.
  Frames(120);
  EXPECT_THAT(t.steps, ElementsAre(3, 2)) << "time scale 0 holds the wait";
  engine->time().SetTimeScale(1.f);
  // Two one-second waits remain, which is 60 frames; the two extra allow for rounding.
  Frames(62);
  EXPECT_THAT(t.steps, ElementsAre(3, 2, 1, 0));
  EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(Routines, ShortWaitStillTakesAFrame) {
  Timed& t = Make();
  // The lambda captures nothing and takes the component as a parameter. The closure is a temporary
  // that dies with this statement, while parameters live on in the coroutine's own state, so a
  // capture would dangle after the wait.
  t.StartCoroutine([](Timed& self) -> Routine {
    co_await wait_seconds(0.f);
    self.steps.push_back(1);
  }(t));
  EXPECT_THAT(t.steps, IsEmpty());
  Frames(1);
  EXPECT_THAT(t.steps, ElementsAre(1));
}

TEST_F(Routines, NestedRoutineFinishesBeforeItsParentGoesOn) {
  Timed& t = Make();
  t.StartCoroutine(t.Outer());
  Frames(3);
  EXPECT_THAT(t.steps, ElementsAre(10));
  t.gate = true;
  Frames(1);
  // One frame is enough for both: the parent goes on in the same frame in which its inner routine
  // ends.
  EXPECT_THAT(t.steps, ElementsAre(10, 11, 12));
}

TEST_F(Routines, HidingTheObjectStopsRoutinesButDisablingDoesNot) {
  Timed& t = Make();
  t.StartCoroutine(t.Countdown());
  t.SetEnabled(false);
  Frames(31);
  EXPECT_THAT(t.steps, ElementsAre(3, 2)) << "a disabled component's routine goes on";
  t.gameObject().SetActive(false);
  t.gameObject().SetActive(true);
  // More than three seconds pass without a new step, so showing the object again does not revive a
  // routine stopped by hiding it.
  Frames(100);
  EXPECT_THAT(t.steps, ElementsAre(3, 2));
  EXPECT_EQ(engine->routines().Count(), 0u);
  t.gameObject().SetActive(false);
  // On a hidden object the start is refused: the result is an empty id and a log entry.
  EXPECT_EQ(t.StartCoroutine(t.Countdown()), RoutineId{});
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(Routines, RoutineCanStopItselfAndStopOneLeavesOthers) {
  Timed& t = Make();
  t.StartCoroutine(t.SelfStopping());
  Frames(2);
  EXPECT_THAT(t.steps, ElementsAre(20));
  t.steps.clear();
  const RoutineId first = t.StartCoroutine(t.Countdown());
  t.StartCoroutine(t.Outer());
  t.StopCoroutine(first);
  t.gate = true;
  Frames(40);
  // The 3 was recorded before the stop. Without the stop, a 2 would have followed within these 40
  // frames.
  EXPECT_THAT(t.steps, ElementsAre(3, 10, 11, 12));
}

TEST_F(Routines, DelayedCallsByNameOnceAndRepeating) {
  Timed& t = Make();
  t.Invoke("Tick", 0.5f);
  // Half a second is 15 frames, so the call is still pending after 14 and has run after 16.
  Frames(14);
  EXPECT_EQ(t.ticks, 0);
  Frames(2);
  EXPECT_EQ(t.ticks, 1);
  EXPECT_FALSE(t.IsInvoking("Tick"));
  t.InvokeRepeating("Tick", 0.f, 0.1f);
  Frames(30);
  // Thirty frames are one second, or about ten calls at 0.1 s, on top of the one tick already
  // counted. The tolerance of 1 covers the immediate first call and rounding.
  EXPECT_NEAR(t.ticks, 1 + 10, 1);
  t.CancelInvoke("Tick");
  const int before = t.ticks;
  Frames(10);
  EXPECT_EQ(t.ticks, before);
  t.Invoke("NoSuchOperation", 0.f);
  EXPECT_TRUE(log.Contains("NoSuchOperation"));
  // Due in about three frames, so it is still pending when the object is destroyed at the end of
  // the first.
  t.Invoke("Tick", 0.1f);
  engine->Destroy(t.gameObject());
  Frames(10);
  EXPECT_EQ(engine->PendingInvokes(), 0u) << "calls of a destroyed component are dropped";
}

TEST_F(Routines, CallingARoutineOperationByNameStartsIt) {
  Timed& t = Make();
  const CallResult r = CallMethod(t, "Countdown", {});
  EXPECT_TRUE(r.ok);
  // The first step is there without a frame having run, just as with StartCoroutine.
  EXPECT_THAT(t.steps, ElementsAre(3));
}

TEST_F(Lifecycle, DetachedTemplatesAndExtremeTimeScalesAreSafe) {
  AddScene("S", [](Scene& s) { s.CreateObject("A"); });
  Start("S");
  GameObject detached("Template");
  detached.SetParent(engine->Find("A"));  // not in a scene: left where its maker keeps it
  EXPECT_EQ(detached.Parent(), nullptr);
  engine->Destroy(detached);
  Frames(1);
  // The object lives on the test's stack, so it can still be asked after the frame that carried
  // out the destruction.
  EXPECT_TRUE(detached.IsDestroyed());
  for (float scale : {std::numeric_limits<float>::infinity(), std::nanf(""), 1e9f}) {
    engine->time().SetTimeScale(scale);
    // This also rejects a stored NaN, because any ordered comparison with NaN is false.
    EXPECT_LE(engine->time().timeScale(), Time::kMaximumTimeScale);
    Frames(1);  // a frame still ends
  }
}

// ---- random ----------------------------------------------------------------------------------

TEST(EngineRandom, IntegerRangeExcludesTheUpperBoundAndFloatRangeIncludesBoth) {
  Random r(7);
  // Values index their own slot, so slot 0 stays unused for the range 1 to 4.
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 5000; ++i) {
    const int v = r.Range(1, 5);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 5);
    ++seen[static_cast<std::size_t>(v)];
  }
  // 5000 draws over four values average 1250 each, so 1000 leaves room for chance, and the fixed
  // seed keeps the outcome repeatable.
  for (int v = 1; v < 5; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 1000);
  // With equal bounds the exclusive upper limit gives way and the bound itself is returned.
  EXPECT_EQ(r.Range(3, 3), 3);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.Range(1.f, 5.f);
    ASSERT_GE(f, 1.f);
    ASSERT_LE(f, 5.f);
  }
  // Equal seeds must give equal sequences, and neither generator may disturb the other when their
  // draws alternate.
  Random a(42);
  Random b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace tdk::test
