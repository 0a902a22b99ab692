// Hooks that change the world while the engine walks it, and frames at the edges of the
// lifecycle. Most faults here only show as a use after free, so these run under ASan too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>

#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Runs small scenes whose components destroy, hide, move, copy or create objects from inside their
// own hooks, and judges the engine by the journal they write. Hooked logs a hook through Recorder
// and then runs the action a test planted with On. WellFormed replays the journal as a state
// machine for each label, and CountOf counts exact lines. A test builds its scene with Fresh,
// steps it with Frames and then reads the journal. Scripted adds coroutines whose locals log their
// own end, and RoutineEdge cuts their lines out with Story.
enum Hook { kAwake, kOnEnable, kStart, kUpdate, kOnDisable, kOnDestroy, kPong, kHookCount };

// A recorder that runs a test's action in chosen hooks, so one class can provoke every case.
class Hooked : public Behaviour<Hooked, Recorder> {
 public:
  static constexpr std::string_view kTypeName = "Hooked";
  static void Bind(Binder<Hooked>& b) {
    // Both are registered by name: Invoke and button bindings find Pong by its string, and mate
    // has to be known for a copy to get its reference remapped.
    b.Base<Recorder>().Field("mate", &Hooked::mate).Method("Pong", &Hooked::Pong);
  }
  using Action = std::function<void(Hooked&)>;
  Hooked() = default;
  Hooked(std::vector<std::string>* journal, std::string name) {
    journal_ = journal;
    label = std::move(name);
  }
  // Returns the component, so calls can be chained while the scene is built. A second action for
  // the same hook replaces the first.
  Hooked& On(Hook hook, Action action) {
    actions[hook] = std::move(action);
    return *this;
  }

  // Recorder's hook runs first, here and in the overrides below, so the journal holds the line of
  // the hook before anything its action sets off.
  void Awake() override {
    Recorder::Awake();
    Run(kAwake);
  }
  void OnEnable() override {
    Recorder::OnEnable();
    Run(kOnEnable);
  }
  void Start() override {
    Recorder::Start();
    Run(kStart);
  }
  void Update() override {
    Recorder::Update();
    Run(kUpdate);
  }
  void OnDisable() override {
    Recorder::OnDisable();
    Run(kOnDisable);
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    Run(kOnDestroy);
  }
  // Not part of the lifecycle: it runs when Invoke or a binding calls it by name.
  void Pong() {
    journal_->push_back(label + ".Pong");
    Run(kPong);
  }

  std::array<Action, kHookCount> actions;
  Ref<Hooked> mate;
  // Left to the tests' actions, which count their own calls in it; the hooks do not touch it.
  int count = 0;

 private:
  void Run(Hook hook) {
    // A hook without an action holds an empty std::function, and calling that would throw.
    if (actions[hook]) actions[hook](*this);
  }
};

// Runs `action` the first time only.
Hooked::Action Once(Hooked::Action action) {
  return [action = std::move(action), done = false](Hooked& h) mutable {
    if (done) return;
    // Set before the call, so an action that sets off its own hook again does not run a second
    // time.
    done = true;
    action(h);
  };
}

// Counts fixed steps and the step length they see.
class Stepper : public Behaviour<Stepper> {
 public:
  static constexpr std::string_view kTypeName = "Stepper";
  static void Bind(Binder<Stepper>&) {}
  void FixedUpdate() override {
    ++steps;
    // Inside a fixed step deltaTime is the length of the step and not of the frame: the time test
    // expects 0.02 here at frame times from 1/50 s to 1 s.
    seen = engine().time().deltaTime();
  }
  int steps = 0;
  float seen = 0.f;
};

// Writes to the journal when a routine's frame is destroyed, however the routine ends.
struct Guard {
  // The journal must outlive the engine, because a frame still waiting is destroyed only when the
  // engine goes.
  std::vector<std::string>* journal;
  std::string text;
  ~Guard() { journal->push_back(text); }
};

// Every component's story must read as the engine promises: Awake once and first; OnEnable
// and OnDisable alternate; Start once, while enabled; Update only while enabled and after
// Start; OnDestroy once and last, after OnDisable.
::testing::AssertionResult WellFormed(const std::vector<std::string>& journal) {
  struct State {
    bool awoken = false, live = false, started = false, dead = false;
  };
  // Keyed by label, so two live components with one label would be judged as one. Tests that copy
  // labelled objects and wake more than one therefore count or compare lines instead.
  std::map<std::string, State> states;
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const std::string& line = journal[i];
    // Splits at the last dot, so a label may hold dots itself; a line without a dot is not a hook
    // and is passed over.
    const std::size_t dot = line.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string who = line.substr(0, dot);
    const std::string hook = line.substr(dot + 1);
    State& s = states[who];
    auto fail = [&](const char* why) {
      return ::testing::AssertionFailure() << "#" << i << " " << line << ": " << why;
    };
    // This has to come before the check below, or a second life under an old label would be
    // reported as a line after OnDestroy.
    if (s.dead && hook == "Awake") s = State{};  // a new component of the same name
    if (s.dead) return fail("after OnDestroy");
    if (hook == "Awake") {
      if (s.awoken) return fail("second Awake");
      s.awoken = true;
    } else if (!s.awoken && hook != "Pong" && hook != "Ping") {
      // Pong and Ping are let through because they are called by name and not by the lifecycle.
      return fail("before Awake");
    } else if (hook == "OnEnable") {
      if (s.live) return fail("OnEnable while enabled");
      s.live = true;
    } else if (hook == "OnDisable") {
      if (!s.live) return fail("OnDisable while disabled");
      s.live = false;
    } else if (hook == "Start") {
      if (s.started || !s.live) return fail("Start twice or while disabled");
      s.started = true;
    } else if (hook == "Update" || hook == "LateUpdate") {
      if (!s.started || !s.live) return fail("before Start or while disabled");
    } else if (hook == "OnDestroy") {
      // live is false for a component that was never enabled, so Awake may be followed directly by
      // OnDestroy.
      if (s.live) return fail("OnDestroy without OnDisable");
      s.dead = true;
    }
  }
  // An unfinished story passes, since components may still be alive when the journal is read.
  // Tests that need an end count the OnDestroy lines themselves.
  return ::testing::AssertionSuccess();
}

// Compares whole lines, so a.Start does not count a-added.Start.
int CountOf(const std::vector<std::string>& journal, const std::string& line) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

class LifecycleEdge : public World {
 protected:
  // A scene "S" whose builder is `build`, started fresh.
  Engine& Fresh(std::function<void(Scene&)> build) {
    // A test calls Fresh once for each row of its table, so the names S and Other must be free to
    // be registered again.
    scenes = SceneRegistry{};
    AddScene("S", std::move(build));
    // Somewhere to go: loading Other is how the tests get S torn down.
    AddScene("Other",
             [this](Scene& s) { s.CreateObject("Other").AddComponent<Hooked>(&journal, "o"); });
    // The old engine goes before the journal is cleared. The other way round, the closing hooks of
    // its scene would stand at the head of the new story.
    engine.reset();
    journal.clear();
    return Start("S");
  }
  Hooked& Add(GameObject& o, const std::string& name) {
    return o.AddComponent<Hooked>(&journal, name);
  }
};

// ---- active flag and enabled flag --------------------------------------------------------

TEST_F(LifecycleEdge, SetActiveToggledWithinAFrameStaysBalancedAndStartsOnce) {
  struct Case {
    const char* toggles;  // applied in order, '0' hide, '1' show
    bool fromUpdate;      // by another component's Update (after Start) or before the first Start
  };
  const Case cases[] = {{"01", false}, {"0101", false}, {"010", false}, {"0", false},
                        {"01", true},  {"0101", true},  {"010", true}};
  for (const Case& c : cases) {
    GameObject* subject = nullptr;
    // subject is captured by reference because the builder below sets it only after this lambda is
    // made.
    auto toggle = [&subject, c] {
      for (const char* t = c.toggles; *t != '\0'; ++t) subject->SetActive(*t == '1');
    };
    Fresh([&](Scene& s) {
      subject = &s.CreateObject("Subject");
      Add(*subject, "a");
      Add(s.CreateObject("Driver"), "d").On(kUpdate, Once([toggle, c](Hooked&) {
                                              if (c.fromUpdate) toggle();
                                            }));
    });
    if (!c.fromUpdate) toggle();
    Frames(3);
    const bool on = c.toggles[std::strlen(c.toggles) - 1] == '1';
    const std::string scenario =
        std::string(c.toggles) + (c.fromUpdate ? " in Update" : " at load");
    EXPECT_TRUE(WellFormed(journal)) << scenario;
    // The difference is 1 for an object left visible and 0 for a hidden one, however often it was
    // switched: 0101 gives three enables and two disables.
    EXPECT_EQ(CountOf(journal, "a.OnEnable") - CountOf(journal, "a.OnDisable"), on ? 1 : 0)
        << scenario;
    // Left hidden before its first Start, the subject gets none. In the rows switched from Update
    // it had already started, so the count is 1 even when it ends up hidden.
    EXPECT_EQ(CountOf(journal, "a.Start"), on || c.fromUpdate ? 1 : 0) << scenario;
    // Showing it now must start a subject that never started, and must not start the others again.
    subject->SetActive(true);
    Frames(2);
    EXPECT_TRUE(WellFormed(journal)) << scenario;
    EXPECT_EQ(CountOf(journal, "a.Start"), 1) << scenario;
  }
}

TEST_F(LifecycleEdge, ComponentDisabledBeforeItsStartStartsOnceWhenEnabledAgain) {
  struct Case {
    int framesOff;  // frames it stays disabled; 0: enabled again in the same frame
    bool inUpdate;  // switched by another component's Update rather than after the load
  };
  for (const Case c : {Case{0, false}, Case{2, false}, Case{0, true}, Case{3, true}}) {
    Hooked* subject = nullptr;
    // Switches a component made in this Update, so its Start is due next frame.
    auto spawn = [&](Hooked& self) {
      if (!c.inUpdate) return;
      subject = &Add(self.gameObject().CreateChild("Late"), "a2");
      // The component has had its Awake by now but not its Start, so it is switched off in the gap
      // between the two.
      subject->SetEnabled(false);
      if (c.framesOff == 0) subject->SetEnabled(true);
    };
    Fresh([&](Scene& s) {
      subject = &Add(s.CreateObject("Subject"), "a");
      Add(s.CreateObject("Spawner"), "sp").On(kUpdate, Once(spawn));
    });
    if (!c.inUpdate) {
      subject->SetEnabled(false);
      if (c.framesOff == 0) subject->SetEnabled(true);
    }
    // The extra frame is the one in which the spawner makes its child, so the child then stays off
    // for framesOff more.
    Frames(1 + c.framesOff);
    // In the rows with framesOff 0 the component is enabled already, and this call must change
    // nothing.
    subject->SetEnabled(true);
    Frames(2);
    const std::string name = c.inUpdate ? "a2" : "a";
    EXPECT_TRUE(WellFormed(journal)) << name << " off " << c.framesOff;
    EXPECT_EQ(CountOf(journal, name + ".Start"), 1) << name << " off " << c.framesOff;
    EXPECT_GT(CountOf(journal, name + ".Update"), 0);
  }
}

// ---- hooks that change the tree ---------------------------------------------------------------

TEST_F(LifecycleEdge, HooksThatReshapeTheTreeKeepEveryComponentWellFormed) {
  struct Case {
    const char* name;
    // Gets the scene and a, and plants its actions there or on one of the children it looks up by
    // name.
    std::function<void(Scene&, Hooked&)> arm;  // provokes through "a" on root A (see below)
    int frames;
  };
  const Case cases[] = {
      {"Awake destroys its own object",
       [](Scene&, Hooked& a) {
         a.On(kAwake, [](Hooked& h) { h.engine().Destroy(h.gameObject()); });
       },
       3},
      {"OnEnable hides its own object",
       [](Scene&, Hooked& a) {
         a.On(kOnEnable, Once([](Hooked& h) { h.gameObject().SetActive(false); }));
       },
       3},
      {"OnDisable shows its own object again",
       [](Scene&, Hooked& a) {
         a.On(kUpdate, Once([](Hooked& h) { h.gameObject().SetActive(false); }));
         // The object is shown again while the hide from Update is still under way, so an enabling
         // pass runs inside a disabling one.
         a.On(kOnDisable, Once([](Hooked& h) { h.gameObject().SetActive(true); }));
       },
       3},
      {"Start creates objects and components",
       [](Scene& s, Hooked& a) {
         // Adds to the object's components and to the scene's roots while the engine is still
         // working through its Starts.
         a.On(kStart, [&s](Hooked& h) {
           h.gameObject().AddComponent<Hooked>(h.journal_, "a-added");
           s.CreateObject("New").AddComponent<Hooked>(h.journal_, "new");
         });
       },
       3},
      {"Update adds a component to its own object",
       [](Scene&, Hooked& a) {
         a.On(kUpdate,
              Once([](Hooked& h) { h.gameObject().AddComponent<Hooked>(h.journal_, "a-added"); }));
       },
       3},
      {"Update moves a child under a hidden root and back",
       [](Scene& s, Hooked& a) {
         // The first Update moves B away and the third brings it back. In between FindChild finds
         // no B under A, so child is used in the first call only.
         a.On(kUpdate, [&s](Hooked& h) {
           GameObject* child = h.gameObject().FindChild("B");
           // Relies on the builder below making the hidden root last; a root created after it
           // would be picked instead.
           GameObject& hidden = *s.Roots().back();
           if (h.count++ == 0) child->SetParent(&hidden);
           if (h.count == 3) hidden.FindChild("B")->SetParent(&h.gameObject());
         });
       },
       5},
      {"OnDisable destroys its object and its child, twice",
       [](Scene&, Hooked& a) {
         a.On(kUpdate, Once([](Hooked& h) { h.gameObject().SetActive(false); }));
         a.On(kOnDisable, [](Hooked& h) {
           h.engine().Destroy(h.gameObject());
           // B is already going with its parent, so this asks for it a second time. It must still
           // get a single OnDestroy.
           h.engine().Destroy(*h.gameObject().FindChild("B"));
         });
       },
       3},
      {"OnDestroy of a child detaches it from its dying parent",
       [](Scene&, Hooked& a) {
         a.On(kUpdate, Once([](Hooked& h) { h.engine().Destroy(h.gameObject()); }));
         // Only A is asked to die. B dies with it and leaves A's children while A is being torn
         // down.
         a.gameObject().FindChild("B")->GetComponent<Hooked>()->On(
             kOnDestroy, [](Hooked& h) { h.gameObject().SetParent(nullptr); });
       },
       3},
      {"OnDisable of a child detaches it from its dying parent",
       [](Scene&, Hooked& a) {
         a.On(kUpdate, Once([](Hooked& h) { h.engine().Destroy(h.gameObject()); }));
         // The same escape one hook earlier, when B has not had its OnDestroy yet.
         a.gameObject().FindChild("B")->GetComponent<Hooked>()->On(
             kOnDisable, [](Hooked& h) { h.gameObject().SetParent(nullptr); });
       },
       3},
      {"OnDestroy of a child adds a component to its dying parent",
       [](Scene&, Hooked& a) {
         a.On(kUpdate, Once([](Hooked& h) { h.engine().Destroy(h.gameObject()); }));
         a.gameObject().FindChild("B")->GetComponent<Hooked>()->On(kOnDestroy, [](Hooked& h) {
           // The parent is being torn down and gains a component on the way; if that one wakes, it
           // needs a full ending too.
           h.gameObject().Parent()->AddComponent<Hooked>(h.journal_, "late");
         });
       },
       3},
      {"OnDestroy of a child instantiates under a dying sibling",
       [](Scene&, Hooked& a) {
         a.On(kUpdate, Once([](Hooked& h) { h.engine().Destroy(h.gameObject()); }));
         a.gameObject().FindChild("Bx")->GetComponent<Hooked>()->On(kOnDestroy, [](Hooked& h) {
           GameObject& sibling = *h.gameObject().Parent()->FindChild("B");
           // The copy of a hidden template is hidden as well, so it takes SetActive to try to wake
           // it, here below an object that is itself being destroyed.
           h.engine().Instantiate(*h.engine().FindByPath("Template"), &sibling).SetActive(true);
         });
       },
       3},
      {"OnDestroy of a dying object brings back its hidden sibling",
       [](Scene&, Hooked& a) {
         GameObject& b2 = a.gameObject().CreateChild("B2");
         b2.AddComponent<Hooked>(a.journal_, "b2");
         b2.SetActive(false);
         a.On(kUpdate, Once([](Hooked& h) { h.engine().Destroy(h.gameObject()); }));
         // B2 has been hidden from the start, so showing it now could give it a first Awake inside
         // a dying tree.
         a.On(kOnDestroy, [](Hooked& h) { h.gameObject().FindChild("B2")->SetActive(true); });
       },
       3},
  };
  for (const Case& c : cases) {
    // A (a) with children B (b) and Bx (bx); C (c); a hidden Template (late); a hidden root.
    Fresh([&](Scene& s) {
      GameObject& root = s.CreateObject("A");
      Hooked& a = Add(root, "a");
      Add(root.CreateChild("B"), "b");
      Add(root.CreateChild("Bx"), "bx");
      Add(s.CreateObject("C"), "c");
      GameObject& tpl = s.CreateObject("Template");
      Add(tpl, "late");
      tpl.SetActive(false);
      s.CreateObject("Hidden").SetActive(false);
      // Called once the whole tree stands, since the cases look B and Bx up, and still inside the
      // builder, before the scene wakes, so that actions for Awake take effect.
      c.arm(s, a);
    });
    Frames(c.frames);
    EXPECT_TRUE(WellFormed(journal)) << c.name;
    // C has no part in the changes; its Updates show that the engine's walk went on past them.
    EXPECT_GT(CountOf(journal, "c.Update"), 0) << c.name;
    // Whatever was freed got its OnDestroy first; a freed component left in a hook list
    // would be called here (ASan reports it).
    engine->LoadScene("Other");
    Frames(2);
    EXPECT_TRUE(WellFormed(journal)) << c.name;
    for (const std::string who : {"a", "b", "bx", "c", "a-added", "new", "late", "b2"}) {
      // Some labels belong to other cases, and some components never wake. An OnDestroy is owed
      // only to those that had their Awake.
      if (CountOf(journal, who + ".Awake") == 0) continue;
      EXPECT_EQ(CountOf(journal, who + ".OnDestroy"), 1) << c.name << ": " << who;
    }
  }
}

TEST_F(LifecycleEdge, ComponentAddedInUpdateAwakesAtOnceAndUpdatesOnlyAfterItsStart) {
  Fresh([&](Scene& s) {
    Add(s.CreateObject("A"), "a").On(kUpdate, Once([](Hooked& h) {
                                       h.gameObject().AddComponent<Hooked>(h.journal_, "n");
                                     }));
  });
  // Drops the Awake and OnEnable lines of the load, so the exact lists below hold one frame each.
  journal.clear();
  Frames(1);
  // n also misses this frame's LateUpdate, as it has not started. Its Start opens the next frame,
  // ahead of a's Update.
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate"));
  journal.clear();
  Frames(1);
  EXPECT_THAT(journal,
              ElementsAre("n.Start", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"));
}

// ---- scenes ------------------------------------------------------------------------------

TEST_F(LifecycleEdge, RootsKeptAcrossLoadsWhileTheSceneWakesStillWakeWithTheRest) {
  for (const bool byBuilder : {false, true}) {
    GameObject* music = nullptr;
    Fresh([&](Scene& s) {
      music = &s.CreateObject("Music");
      Hooked& m = Add(*music, "m");
      if (byBuilder) {
        s.GetEngine().DontDestroyOnLoad(*music);
      } else {
        // Takes the first root out of the scene in the middle of the waking pass. A walk by
        // position could then skip Next, which is why n and l are counted below.
        m.On(kAwake, [](Hooked& h) { h.engine().DontDestroyOnLoad(h.gameObject()); });
      }
      Add(s.CreateObject("Next"), "n");
      Add(s.CreateObject("Last"), "l");
    });
    Frames(1);
    EXPECT_TRUE(WellFormed(journal));
    for (const char* who : {"m", "n", "l"}) {
      EXPECT_EQ(CountOf(journal, std::string(who) + ".Start"), 1) << who << " " << byBuilder;
    }
    // Both ways end in the persistent scene, whether the root moved there before the scene woke or
    // during it.
    EXPECT_EQ(music->GetScene(), &engine->PersistentScene());
  }
}

TEST_F(LifecycleEdge, UnloadedSceneIsTornDownWholeWhenADyingRootLeavesIt) {
  struct Case {
    const char* name;
    Hook hook;
    std::function<void(Hooked&)> leave;
  };
  const Case cases[] = {
      {"kept across loads in OnDisable", kOnDisable,
       [](Hooked& h) { h.engine().DontDestroyOnLoad(h.gameObject()); }},
      {"moved under the next root in OnDestroy", kOnDestroy,
       [](Hooked& h) { h.gameObject().SetParent(h.engine().FindByPath("Next")); }},
  };
  for (const Case& c : cases) {
    Fresh([&](Scene& s) {
      // The leaver stands first, so its going shifts the roots that are still to be torn down.
      Add(s.CreateObject("Leaver"), "lv").On(c.hook, c.leave);
      Add(s.CreateObject("Next"), "n");
      Add(s.CreateObject("Last"), "l");
    });
    Frames(1);
    engine->LoadScene("Other");
    Frames(3);
    EXPECT_TRUE(WellFormed(journal)) << c.name;
    // The leaver is not counted: its story has to be well formed, but whether it lives on is left
    // open here.
    EXPECT_EQ(CountOf(journal, "n.OnDestroy"), 1) << c.name;
    EXPECT_EQ(CountOf(journal, "l.OnDestroy"), 1) << c.name;
  }
}

TEST_F(LifecycleEdge, ChildKeptAcrossLoadsTakesItsRootAlongWithoutNewHooks) {
  GameObject* child = nullptr;
  Fresh([&](Scene& s) {
    GameObject& root = s.CreateObject("Hud");
    Add(root, "hud");
    child = &root.CreateChild("Music");
    Add(*child, "music");
  });
  Frames(1);
  // Asked of the child, but a child cannot stay without its parent, so Hud has to move with it.
  engine->DontDestroyOnLoad(*child);
  journal.clear();
  engine->LoadScene("Other");
  Frames(2);
  // The same pointer comes back, so the object was moved and not copied.
  EXPECT_EQ(engine->Find("Music"), child);
  EXPECT_EQ(child->Parent()->Name(), "Hud");
  EXPECT_THAT(journal, Not(Contains("music.OnDisable")));
  EXPECT_THAT(journal, Not(Contains("hud.OnDestroy")));
  EXPECT_THAT(journal, Contains("music.Update"));
}

TEST_F(LifecycleEdge, LoadRequestsFromHooksAndInOneFrameLastOneWins) {
  Fresh([&](Scene& s) { Add(s.CreateObject("A"), "a"); });
  AddScene("Boot", [&](Scene& s) {
    Add(s.CreateObject("Boot"), "boot").On(kAwake, [](Hooked& h) { h.engine().LoadScene("S"); });
  });
  AddScene("Third", [](Scene& s) { s.CreateObject("Third"); });
  // Built anew, now that the registry holds Boot and Third: the engine from Fresh was made before
  // they were added and is already running S.
  engine = std::make_unique<Engine>(log, scenes);
  engine->LoadScene("Boot");
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "Boot");
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "S") << "a load asked in Awake lands a frame later";
  EXPECT_EQ(CountOf(journal, "boot.OnDestroy"), 1);
  EXPECT_TRUE(WellFormed(journal));

  struct Case {
    std::function<void(Engine&)> ask;
    const char* lands;
  };
  const Case cases[] = {
      {[](Engine& e) {
         e.LoadScene("Other");
         e.LoadScene("Third");
       },
       "Third"},
      {[](Engine& e) {
         e.LoadScene("Other");
         // No scene of this name is registered, so the request must not push out the good one
         // before it.
         e.LoadScene("Nowhere");
       },
       "Other"},
      {[](Engine& e) {
         e.LoadSceneAsync("Third");
         e.LoadScene("Other");
       },
       "Other"},
      {[](Engine& e) {
         e.LoadScene("Third");
         e.LoadSceneAsync("Other");
       },
       "Other"},
      {[](Engine& e) {
         e.LoadSceneAsync("Third");
         e.LoadSceneAsync("Other");
       },
       "Other"},
  };
  for (const Case& c : cases) {
    engine = std::make_unique<Engine>(log, scenes);
    engine->LoadScene("S");
    Frames(1);
    const std::int64_t loads = engine->SceneLoads();
    c.ask(*engine);
    // Several frames, so that an asynchronous load has time to land, and one that should have been
    // dropped has time to show.
    Frames(6);
    EXPECT_EQ(engine->ActiveScene()->Name(), c.lands);
    // One load more and not two: the request that lost is not carried out on the way.
    EXPECT_EQ(engine->SceneLoads(), loads + 1) << c.lands;
  }
}

TEST_F(LifecycleEdge, UnloadThatAsksForAnotherLoadAppliesItNextFrame) {
  Fresh([&](Scene& s) {
    // Runs while the load of Other tears S down. The new request must neither take the place of
    // Other nor get lost.
    Add(s.CreateObject("A"), "a").On(kOnDestroy, [](Hooked& h) { h.engine().LoadScene("S"); });
  });
  engine->LoadScene("Other");
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "Other");
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "S");
  EXPECT_TRUE(WellFormed(journal));
}

// ---- destroy --------------------------------------------------------------------------------

TEST_F(LifecycleEdge, ObjectAndItsComponentDestroyedInOneFrameDieOnce) {
  for (const bool componentFirst : {true, false}) {
    GameObject* doomed = nullptr;
    Fresh([&](Scene& s) {
      doomed = &s.CreateObject("Doomed");
      Add(*doomed, "d");
      Add(*doomed, "e");
      Add(doomed->CreateChild("Child"), "c");
    });
    Frames(1);
    // e was added second, hence index 1. A Ref is used because it can still be asked once the
    // component has been freed.
    Ref<Hooked> e(doomed->GetComponents<Hooked>()[1]);
    if (componentFirst) engine->Destroy(*e);
    engine->Destroy(*doomed);
    if (!componentFirst) engine->Destroy(*e);
    // The child is already covered by its parent's destruction, so this is one more overlapping
    // request.
    engine->Destroy(*doomed->FindChild("Child"));
    Frames(2);
    EXPECT_FALSE(e);
    EXPECT_EQ(engine->FindByPath("Doomed"), nullptr);
    EXPECT_TRUE(WellFormed(journal));
    for (const char* who : {"d", "e", "c"}) {
      EXPECT_EQ(CountOf(journal, std::string(who) + ".OnDestroy"), 1) << who;
    }
  }
}

TEST_F(LifecycleEdge, DelayedDestroyWaitsForScaledTime) {
  GameObject* doomed = nullptr;
  Fresh([&](Scene& s) {
    doomed = &s.CreateObject("Doomed");
    Add(*doomed, "d");
  });
  Ref<GameObject> handle(doomed);
  engine->Destroy(*doomed, 1.f);
  EXPECT_FALSE(doomed->IsDestroyed());
  // The delay runs out between the 29th and the 31st running frame, and the 60 paused frames in
  // between add nothing to it.
  Frames(29);
  EXPECT_TRUE(handle);
  engine->time().SetTimeScale(0.f);
  Frames(60);
  EXPECT_TRUE(handle) << "a pause holds the delay";
  engine->time().SetTimeScale(1.f);
  Frames(2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(CountOf(journal, "d.OnDestroy"), 1);

  Fresh([&](Scene& s) { Add(s.CreateObject("Doomed"), "d"); });
  engine->Destroy(*engine->Find("Doomed"), 5.f);
  engine->Destroy(*engine->Find("Doomed"));
  Frames(1);
  EXPECT_EQ(engine->FindByPath("Doomed"), nullptr) << "no delay beats an earlier delay";
  // More than enough for the five seconds of the earlier request to pass: by the first half of the
  // test, a second is at most 31 frames. What is left of it must not touch the freed object.
  Frames(200);
  EXPECT_EQ(CountOf(journal, "d.OnDestroy"), 1);
}

// ---- instantiate ------------------------------------------------------------------------------

TEST_F(LifecycleEdge, InactiveTemplateCopiesSleepUntilShown) {
  GameObject* prefab = nullptr;
  Fresh([&](Scene& s) {
    prefab = &s.CreateObject("Prefab");
    Add(*prefab, "p");
    prefab->SetActive(false);
  });
  Frames(1);
  GameObject& copy = engine->Instantiate(*prefab);
  // The first copy is found by its name, the original's with (Clone) added, and becomes the parent
  // of the second.
  GameObject& under = engine->Instantiate(*prefab, engine->FindByPath("Prefab(Clone)"));
  Frames(2);
  EXPECT_FALSE(copy.ActiveInHierarchy());
  EXPECT_TRUE(journal.empty()) << "nothing wakes in a hidden copy";
  under.SetActive(true);
  EXPECT_TRUE(journal.empty()) << "still below a hidden copy";
  copy.SetActive(true);
  // Both copies carry the label p. One object gets its Awake and OnEnable together before the
  // other gets its Awake.
  EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "p.Awake", "p.OnEnable"));
  Frames(1);
  EXPECT_EQ(CountOf(journal, "p.Start"), 2);
  EXPECT_FALSE(prefab->ActiveSelf()) << "the template stays hidden";
}

TEST_F(LifecycleEdge, CopiedSubtreeRemapsReferencesInListsAndRecords) {
  GameObject* prefab = nullptr;
  Hooked* outside = nullptr;
  Fresh([&](Scene& s) {
    outside = &Add(s.CreateObject("Outside"), "out");
    prefab = &s.CreateObject("Car");
    Hooked& body = Add(*prefab, "body");
    GameObject& wheel = prefab->CreateChild("Wheel");
    Hooked& spin = Add(wheel, "spin");
    // One null entry, one inside the copied tree and one outside it: the copy must keep the first,
    // redirect the second to its own wheel and keep the third.
    body.peers = {Ref<Recorder>(nullptr), Ref<Recorder>(&spin), Ref<Recorder>(outside)};
    body.mate = &spin;
    spin.mate = &body;
    auto& button = wheel.AddComponent<ui::Button>();
    // The argument points into the tree too, from inside a Value and not a Ref, and has to be
    // redirected all the same.
    button.onClick = {ui::Binding{&body, "Pong", Value(&wheel)},
                      ui::Binding{outside, "Pong", Value()}};
  });
  Frames(1);
  GameObject& copy = engine->Instantiate(*prefab);
  Hooked* body = copy.GetComponent<Hooked>();
  GameObject* wheel = copy.FindChild("Wheel");
  ASSERT_NE(wheel, nullptr);
  Hooked* spin = wheel->GetComponent<Hooked>();
  EXPECT_EQ(body->peers[0].get(), nullptr);
  EXPECT_EQ(body->peers[1].get(), spin) << "a null entry does not stop the rest of the list";
  EXPECT_EQ(body->peers[2].get(), outside);
  EXPECT_EQ(body->mate.get(), spin);
  EXPECT_EQ(spin->mate.get(), body);
  const auto& bindings = wheel->GetComponent<ui::Button>()->onClick;
  EXPECT_EQ(bindings[0].target.get(), body);
  EXPECT_EQ(bindings[0].argument, Value(wheel));
  EXPECT_EQ(bindings[1].target.get(), outside);
  // Destroying the original leaves the copy's references whole.
  engine->Destroy(*prefab);
  Frames(1);
  EXPECT_EQ(body->mate.get(), spin);
}

TEST_F(LifecycleEdge, ACachedComponentIsLookedForAgainOnceGoneOrAnotherObjects) {
  GameObject* car = nullptr;
  Fresh([&](Scene& s) {
    car = &s.CreateObject("Car");
    Add(*car, "first");
  });
  Ref<Hooked> cache;
  // Fills the empty cache. Later calls may answer from it as long as the component is alive and
  // sits on the object that is asked.
  Hooked* first = car->GetComponent(cache);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.get(), first);
  // A copy of the car carries a copy of the cache: it finds the copy's own component.
  GameObject& copy = engine->Instantiate(*car);
  Ref<Hooked> carried = cache;
  EXPECT_EQ(copy.GetComponent(carried), copy.GetComponent<Hooked>());
  // first is still alive here, so checking that alone would return the original's component; the
  // owner has to be compared as well.
  EXPECT_NE(carried.get(), first);
  // Gone: the next one of the type takes its place.
  Hooked& second = Add(*car, "second");
  engine->Destroy(*first);
  Frames(1);
  EXPECT_EQ(car->GetComponent(cache), &second);
}

TEST_F(LifecycleEdge, AServiceRefFollowsEachNewRegistration) {
  Fresh([](Scene&) {});
  int a = 1, b = 2;
  ServiceRef<int> ref;
  EXPECT_EQ(ref.Get(*engine), nullptr);
  engine->SetService<int>(&a);
  EXPECT_EQ(ref.Get(*engine), &a);
  // The ref has already been used with a. It must notice the new registration and not go on
  // answering with the old pointer.
  engine->SetService<int>(&b);
  EXPECT_EQ(ref.Get(*engine), &b);
  // The ref last answered for the first engine, so what it remembers must be tied to the engine it
  // came from.
  Engine other(log, scenes);
  EXPECT_EQ(ref.Get(other), nullptr) << "another engine has its own services";
}

// ---- routines ------------------------------------------------------------------------------

class Scripted : public Behaviour<Scripted, Hooked> {
 public:
  static constexpr std::string_view kTypeName = "Scripted";
  static void Bind(Binder<Scripted>& b) { b.Base<Hooked>(); }
  Scripted(std::vector<std::string>* journal, std::string name) : Behaviour() {
    journal_ = journal;
    label = std::move(name);
  }

  // Logs r-0 when started, r-1 and r-1b around act in the next frame, and r-2 in the one after.
  // Stopping the routine from act does not cut the running step short: r-1b is still written, and
  // r-2 is what goes missing. act is taken by value because the frame outlives the call that made
  // it.
  Routine Step(std::function<void(Scripted&)> act) {
    Guard g{journal_, label + ".r-end"};
    Note("r-0");
    co_await next_frame();
    Note("r-1");
    act(*this);
    Note("r-1b");
    co_await next_frame();
    Note("r-2");
  }
  // Waits for the whole child. The child's frame belongs to the wait, so its end line comes before
  // p-end.
  Routine Parent(std::string child) {
    Guard g{journal_, label + ".p-end"};
    co_await Child(std::move(child));
    Note("p-after");
  }
  Routine Child(std::string tag) {
    Guard g{journal_, label + "." + tag + "-end"};
    co_await wait_until([this] { return gate; });
    Note(tag + "-go");
    // self is the id of the routine that contains this child, so the child stops its own parent.
    // The step runs on to its next wait and is not resumed after it.
    if (stopMe) StopCoroutine(self);
    co_await next_frame();
    Note(tag + "-done");
  }
  void Note(const std::string& what) { journal_->push_back(label + "." + what); }

  bool gate = false;
  bool stopMe = false;
  // Known only once StartCoroutine has returned, so the test sets it before it sets stopMe.
  RoutineId self;
};

class RoutineEdge : public LifecycleEdge {
 protected:
  Scripted& Make() {
    Fresh([&](Scene& s) {
      s.CreateObject("Other").AddComponent<Hooked>(&journal, "x");
      scripted_ = &s.CreateObject("R").AddComponent<Scripted>(&journal, "r");
    });
    Frames(1);
    // Taken after one frame, so that the lines of loading and of Start stay out of Story.
    mark_ = journal.size();
    return *scripted_;
  }
  // The routine's lines since Make, and the hooks it caused.
  std::vector<std::string> Story() const {
    std::vector<std::string> out;
    for (const std::string& line :
         std::vector(journal.begin() + static_cast<long>(mark_), journal.end())) {
      // The prefix keeps only this component's lines, and looking for Update drops LateUpdate as
      // well.
      if (line.rfind("r.", 0) == 0 && line.find("Update") == std::string::npos) out.push_back(line);
    }
    return out;
  }
  Scripted* scripted_ = nullptr;
  std::size_t mark_ = 0;
};

TEST_F(RoutineEdge, RoutineThatEndsItsOwnObjectNeverResumes) {
  struct Case {
    const char* name;
    std::function<void(Scripted&)> act;
    // Hiding and disabling write OnDisable inside the step, while destroying waits until the step
    // is over. Disabling the component alone does not stop its routines, so that row is the one
    // that reaches r-2.
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"hides it",
       [](Scripted& s) { s.gameObject().SetActive(false); },
       {"r.r-0", "r.r-1", "r.OnDisable", "r.r-1b", "r.r-end"}},
      {"destroys it",
       [](Scripted& s) { s.engine().Destroy(s.gameObject()); },
       {"r.r-0", "r.r-1", "r.r-1b", "r.r-end", "r.OnDisable", "r.OnDestroy"}},
      {"stops itself",
       [](Scripted& s) { s.StopAllCoroutines(); },
       {"r.r-0", "r.r-1", "r.r-1b", "r.r-end"}},
      {"disables itself",
       [](Scripted& s) { s.SetEnabled(false); },
       {"r.r-0", "r.r-1", "r.OnDisable", "r.r-1b", "r.r-2", "r.r-end"}},
  };
  for (const Case& c : cases) {
    Scripted& s = Make();
    s.StartCoroutine(s.Step(c.act));
    Frames(4);
    EXPECT_EQ(Story(), c.expect) << c.name;
    EXPECT_EQ(engine->routines().Count(), 0u) << c.name;
    EXPECT_TRUE(WellFormed(journal)) << c.name;
  }
}

TEST_F(RoutineEdge, StoppingANestedRoutineMidChildEndsBothFramesInnermostFirst) {
  struct Case {
    const char* name;
    std::function<void(Scripted&, RoutineId)> stop;  // after the child is waiting
  };
  const Case cases[] = {
      {"by id from outside", [](Scripted& s, RoutineId id) { s.StopCoroutine(id); }},
      {"by hiding the object", [](Scripted& s, RoutineId) { s.gameObject().SetActive(false); }},
      {"from the child's own step",
       [](Scripted& s, RoutineId id) {
         // Opening the gate lets the waiting child take one more step, and stopMe makes that step
         // stop the routine it is part of.
         s.self = id;
         s.stopMe = true;
         s.gate = true;
       }},
      {"from another routine's step",
       [](Scripted& s, RoutineId id) {
         // Stops the routine while the scheduler is running another one.
         s.StartCoroutine(s.Step([id](Scripted& self) { self.StopCoroutine(id); }));
       }},
  };
  for (const Case& c : cases) {
    Scripted& s = Make();
    const RoutineId id = s.StartCoroutine(s.Parent("c"));
    Frames(2);
    c.stop(s, id);
    Frames(4);
    std::vector<std::string> seen = Story();
    // Removes the lines of the Step routine that one case uses as its helper, leaving those of the
    // nested pair.
    std::erase_if(seen, [](const std::string& l) { return l.find(".r-") != std::string::npos; });
    std::erase_if(seen, [](const std::string& l) { return l == "r.OnDisable"; });
    std::vector<std::string> expect = {"r.c-end", "r.p-end"};
    // Only the case that stops from inside opens the gate, so only there does the child get past
    // its wait.
    if (s.stopMe) expect.insert(expect.begin(), "r.c-go");
    EXPECT_EQ(seen, expect) << c.name;
    EXPECT_EQ(engine->routines().Count(), 0u) << c.name;
  }
}

TEST_F(RoutineEdge, RoutineStartedInsideAnotherStepRunsToItsWaitAndResumesNextFrame) {
  Scripted& s = Make();
  s.StartCoroutine(s.Step([](Scripted& self) {
    // The gate is open before the new routine starts, yet its wait must still take it to the next
    // frame.
    self.gate = true;
    self.StartCoroutine(self.Parent("k"));
  }));
  Frames(1);
  // k has begun and is waiting, but it logs nothing before its wait, so it cannot be seen here
  // yet.
  EXPECT_THAT(Story(), ElementsAre("r.r-0", "r.r-1", "r.r-1b"));
  mark_ = journal.size();
  Frames(1);
  // k-go follows r-2: the routine started later is resumed later in the frame.
  EXPECT_THAT(Story(), ElementsAre("r.r-2", "r.r-end", "r.k-go"));
  mark_ = journal.size();
  Frames(1);
  // The parent goes on in the same frame in which its child ends; no frame is lost between them.
  EXPECT_THAT(Story(), ElementsAre("r.k-done", "r.k-end", "r.p-after", "r.p-end"));
}

// A frame local that starts a routine as it dies, as a "finally" does.
struct StartOnExit {
  Scripted* other;
  ~StartOnExit() {
    // Runs while the scheduler is getting rid of a frame, so a routine is added to the very
    // bookkeeping that is being cleared. other must still be alive then.
    other->StartCoroutine(other->Step([](Scripted&) {}));
  }
};

TEST_F(RoutineEdge, FramesThatStartRoutinesAsTheyDieLeaveTheSchedulerWhole) {
  Scripted& s = Make();
  // q sits on another object, so stopping or hiding r leaves the routines it is given untouched.
  auto& other = engine->Find("Other")->AddComponent<Scripted>(&journal, "q");
  // next is a parameter and so is copied into the coroutine frame; a capture would stay in the
  // lambda object instead.
  auto dying = [](Scripted* next) -> Routine {
    StartOnExit exit{next};
    co_await next_frame();
    co_await next_frame();
  };
  for (int i = 0; i < 20; ++i) s.StartCoroutine(dying(&other));
  Frames(1);
  s.StopAllCoroutines();
  s.StartCoroutine(dying(&other));
  s.gameObject().SetActive(false);
  // Twenty frames died by StopAllCoroutines and one by the hiding. Each started a routine on q,
  // which logged r-0 at once, before any further frame.
  EXPECT_EQ(CountOf(journal, "q.r-0"), 21);
  Frames(3);
  EXPECT_EQ(CountOf(journal, "q.r-end"), 21);
  EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineEdge, EngineDestroyedWithWorkPendingEndsEveryFrameOnce) {
  Scripted& s = Make();
  s.StartCoroutine(s.Parent("c"));
  s.StartCoroutine(s.Step([](Scripted&) {}));
  auto& kept = engine->Find("Other")->AddComponent<Scripted>(&journal, "k");
  engine->DontDestroyOnLoad(kept.gameObject());
  kept.StartCoroutine(kept.Parent("c"));
  s.Invoke("Ping", 10.f);
  engine->Destroy(s.gameObject(), 10.f);
  Frames(1);
  // Two nested pairs and a plain routine are waiting, one pair on an object kept across loads,
  // with a delayed call and a delayed destroy still due.
  engine.reset();
  for (const char* line : {"r.c-end", "r.p-end", "r.r-end", "k.c-end", "k.p-end", "r.OnDestroy",
                           "k.OnDestroy", "x.OnDestroy"}) {
    // Exactly one: none means a frame or component was left behind, two that it was ended twice.
    EXPECT_EQ(CountOf(journal, line), 1) << line;
  }
  EXPECT_TRUE(WellFormed(journal));
}

// ---- delayed calls ---------------------------------------------------------------------------

TEST_F(LifecycleEdge, DelayedCallsCancelledFromADelayedCallDoNotRun) {
  Hooked* a = nullptr;
  Hooked* b = nullptr;
  Fresh([&](Scene& s) {
    a = &Add(s.CreateObject("A"), "a");
    b = &Add(s.CreateObject("B"), "b");
  });
  // Due together: the first cancels the rest, its own kind and the other's.
  a->On(kPong, [&](Hooked& self) {
    // Ping is due at this very moment, so cancelling must also reach calls that the engine may
    // already have picked out to run.
    self.CancelInvoke("Ping");
    b->CancelInvoke();
  });
  // Asked for first, and calls due together are expected in that order; with Ping ahead of it
  // there would be nothing left to cancel.
  a->Invoke("Pong", 0.5f);
  a->Invoke("Ping", 0.5f);
  b->Invoke("Pong", 0.5f);
  Frames(20);
  EXPECT_EQ(CountOf(journal, "a.Pong"), 1);
  EXPECT_EQ(CountOf(journal, "a.Ping"), 0);
  EXPECT_EQ(CountOf(journal, "b.Pong"), 0);

  // A repeating call that cancels itself stops, as the classic countdown does.
  a->On(kPong, [](Hooked& self) {
    // Cancels the call from inside itself, so it must not be put back in line when it returns.
    if (++self.count == 3) self.CancelInvoke("Pong");
  });
  a->InvokeRepeating("Pong", 0.1f, 0.1f);
  Frames(60);
  EXPECT_EQ(a->count, 3);
  EXPECT_FALSE(a->IsInvoking("Pong"));

  // One that asks for itself again with no delay runs next frame, not in a loop.
  a->On(kPong, [](Hooked& self) {
    // The limit of 10 only ends the chain. With one call a frame the count is 1 after the first
    // frame and 4 after three more.
    if (++self.count < 10) self.Invoke("Pong", 0.f);
  });
  a->count = 0;
  journal.clear();
  a->Invoke("Pong", 0.f);
  Frames(1);
  EXPECT_EQ(a->count, 1);
  Frames(3);
  EXPECT_EQ(a->count, 4);
}

// ---- time -----------------------------------------------------------------------------------

TEST_F(LifecycleEdge, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    float dt;
    int frames;
    // Frames × dt × scale ÷ 0.02. The rows with steps all cover one second of scaled time, as 60 ×
    // 1/30 × 0.5 does, and so give 50; three frames of 1 s count as 1/3 s each.
    int steps;
  };
  const Case cases[] = {
      {1.f, 1.f / 50.f, 50, 50}, {1.f, 1.f / 30.f, 30, 50}, {0.5f, 1.f / 30.f, 60, 50},
      {2.f, 1.f / 30.f, 15, 50}, {0.f, 1.f / 30.f, 90, 0},  {1.f, 1.f, 3, 50},  // cut to 1/3 s
  };
  for (const Case& c : cases) {
    Stepper* stepper = nullptr;
    Fresh([&](Scene& s) { stepper = &s.CreateObject("P").AddComponent<Stepper>(); });
    engine->time().SetTimeScale(c.scale);
    // Loading may already have moved the clock, so frames and time are compared with their values
    // from here.
    const std::int64_t frame0 = engine->time().frameCount();
    const double time0 = engine->time().timeExact();
    Frames(c.frames, c.dt);
    EXPECT_EQ(stepper->steps, c.steps) << "scale " << c.scale << " dt " << c.dt;
    EXPECT_EQ(engine->time().frameCount() - frame0, c.frames);
    if (c.steps > 0) {
      EXPECT_FLOAT_EQ(stepper->seen, 0.02f);
    }
    if (c.scale == 0.f) {
      // Compared exactly: a pause must add nothing at all, though the frame count goes on.
      EXPECT_EQ(engine->time().timeExact(), time0);
      EXPECT_EQ(engine->time().deltaTime(), 0.f);
    }
  }
}

// ---- input ----------------------------------------------------------------------------------

TEST_F(LifecycleEdge, QueuedTouchesArriveOneEventPerFingerAFrame) {
  std::vector<std::string> seen;
  Fresh([&](Scene& s) {
    Add(s.CreateObject("Reader"), "r").On(kUpdate, [&](Hooked& h) {
      std::string frame;
      for (const Touch& t : h.engine().input().Touches()) {
        // Finger, phase and horizontal movement run together, as in 0moved5.
        frame += std::to_string(t.fingerId) + std::string(TouchPhaseName(t.phase)) +
                 std::to_string(static_cast<int>(t.deltaPosition.x)) + " ";
      }
      seen.push_back(frame);
    });
  });
  Input& in = engine->input();
  in.QueueTouch(0, {10, 10}, TouchPhase::Began);
  in.QueueTouch(0, {15, 10}, TouchPhase::Moved);
  in.QueueTouch(0, {25, 10}, TouchPhase::Moved);
  in.QueueTouch(0, {25, 10}, TouchPhase::Ended);
  in.QueueTouch(1, {90, 90}, TouchPhase::Began);
  in.QueueTouch(1, {90, 90}, TouchPhase::Canceled);
  // The finger comes down again 40 pixels from where it was cancelled. It is a new touch, so its
  // movement starts at 0.
  in.QueueTouch(1, {50, 50}, TouchPhase::Began);
  Frames(6);
  // Each frame takes one event from each finger's queue: finger 0 moves from 10 to 15 and then to
  // 25, giving 5 and 10. A finger that is down with nothing queued reads as stationary, and an
  // ended one is gone in the next frame.
  EXPECT_THAT(seen, ElementsAre("0began0 1began0 ", "0moved5 1canceled0 ", "0moved10 1began0 ",
                                "0ended0 1stationary0 ", "1stationary0 ", "1stationary0 "));
}

TEST_F(LifecycleEdge, KeyEventsBetweenFramesApplyInTheOrderGiven) {
  std::string read;
  Fresh([&](Scene& s) {
    Add(s.CreateObject("Reader"), "r").On(kUpdate, [&](Hooked& h) {
      const Input& in = h.engine().input();
      // Spelled in three ways on purpose, since key names are matched whatever their case.
      read = std::string(in.GetKeyDown("space") ? "down " : "") +
             (in.GetKeyUp("Space") ? "up " : "") + (in.GetKey("SPACE") ? "held" : "");
    });
  });
  struct Case {
    bool heldBefore;
    std::vector<bool> events;  // down or up, queued before one frame
    const char* read;          // what a component reads in that frame
  };
  // A press and a release in one gap must both be seen, even when the key ends as it began.
  // Pressing a held key or releasing a free one makes no edge.
  const Case cases[] = {
      {false, {true}, "down held"},
      {false, {true, false}, "down up "},
      {true, {false}, "up "},
      {true, {false, true}, "down up held"},
      {true, {true}, "held"},
      {false, {false}, ""},
      {true, {false, true, false}, "down up "},
  };
  for (const Case& c : cases) {
    // The two frames let the edges of this setup pass, so the frame that is read shows only the
    // row's own events.
    engine->input().SetKey("Space", c.heldBefore);
    Frames(2);
    for (const bool down : c.events) engine->input().SetKey("space", down);
    Frames(1);
    EXPECT_EQ(read, c.read) << "held " << c.heldBefore << ", " << c.events.size() << " events";
  }
}

}  // namespace
}  // namespace tdk::test
