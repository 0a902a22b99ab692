#include "app/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// The component the test scenes use: fields, operations, contact hooks and a web routine.
class Counter : public Behaviour<Counter> {
 public:
  static constexpr std::string_view kTypeName = "Counter";
  static void Bind(Binder<Counter>& b) {
    b.Field("count", &Counter::count)
        .Field("hits", &Counter::hits)
        .Field("bumpSpeed", &Counter::bumpSpeed)
        .Field("back", &Counter::back)
        .Field("tilt", &Counter::tilt)
        .Field("throttle", &Counter::throttle)
        .Field("status", &Counter::status)
        .Field("label", &Counter::label)
        .Method("Add", &Counter::Add)
        .Method("Roll", &Counter::Roll)
        .Method("Fetch", &Counter::Fetch)
        .Method("Volume", &Counter::Volume);
  }
  void Update() override {
    const Input& input = engine().input();
    back = input.GetKey(kBackKey);
    tilt = input.GetAxis("Tilt");
    throttle = input.GetGamepadAxis(GamepadAxis::RightTrigger);
  }
  void OnTriggerEnter(GameObject& other) override {
    if (other.CompareTag("finish")) ++hits;
  }
  void OnCollisionEnter(const Collision& c) override {
    if (c.other->CompareTag("finish")) bumpSpeed += c.relativeSpeed;
  }
  void Add(int n) {
    count += n;
    if (auto* analytics = engine().Service<Analytics>())
      analytics->DesignEvent("Added", static_cast<float>(n));
  }
  int Roll() { return engine().random().Range(0, 1000000); }
  void Volume(float v) { volume = v; }
  Routine Fetch(std::string url) {
    auto request = engine().web().Get(url);
    co_await request;
    status = request->Response().networkError ? -1 : static_cast<int>(request->Response().status);
  }

  int count = 0;
  int hits = 0;
  float bumpSpeed = 0.f;
  bool back = false;
  float tilt = 0.f;
  float throttle = 0.f;
  int status = 0;
  float volume = 0.f;
  Ref<ui::Text> label;
};

GameObject& Widget(GameObject& parent, const std::string& name, Vec2 at) {
  GameObject& o = parent.CreateChild(name);
  o.SetLayer(GameObject::kUiLayer);
  auto& rect = o.AddComponent<ui::RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = {200, 80};
  return o;
}

SceneRegistry TestScenes() {
  SceneRegistry scenes;
  scenes.Add("Boot", [](Scene& s) { s.CreateObject("Boot"); });
  scenes.Add("MENU", [](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    GameObject& car = s.CreateObject("Car");
    car.SetTag("PlayerCar");
    auto& counter = car.AddComponent<Counter>();
    s.CreateObject("Finish").SetTag("finish");

    GameObject& play = Widget(canvas, "Play", {0, 0});
    play.AddComponent<ui::Image>();
    play.AddComponent<ui::Button>().onClick = {{&counter, "Add", Value(1)}};
    GameObject& locked = Widget(canvas, "Locked", {0, 200});
    auto& lockedButton = locked.AddComponent<ui::Button>();
    lockedButton.onClick = {{&counter, "Add", Value(100)}};
    lockedButton.interactable = false;
    GameObject& panel = canvas.CreateChild("Panel");
    panel.AddComponent<ui::Button>().onClick = {{&counter, "Add", Value(5)}};
    panel.SetActive(false);
    GameObject& title = Widget(canvas, "Title", {0, 500});
    auto& text = title.AddComponent<ui::Text>();
    text.text = "Torque";
    text.color = {30, 100, 210, 255};
    counter.label = &text;
    auto& slider = Widget(canvas, "Music", {0, -200}).AddComponent<ui::Slider>();
    slider.onValueChanged = {{&counter, "Volume", Value()}};
    Widget(canvas, "Blur", {0, -300}).AddComponent<ui::Toggle>();
    Widget(canvas, "Name", {0, -400}).AddComponent<ui::InputField>();
  });
  return scenes;
}

// True when every member of `expected` appears in `actual` with the same value.
::testing::AssertionResult Contains(const Json& actual, const Json& expected) {
  if (expected.is_object()) {
    if (!actual.is_object())
      return ::testing::AssertionFailure() << actual.dump() << " is no object";
    for (auto& [key, value] : expected.items()) {
      if (!actual.contains(key))
        return ::testing::AssertionFailure() << "no \"" << key << "\" in " << actual.dump();
      if (auto r = Contains(actual[key], value); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.dump() << " != " << expected.dump();
}

class DriverSession : public ::testing::Test {
 protected:
  DriverSession()
      : dir_(MakeTempFolder("driver")),
        game_(HeadlessOptions(dir_, std::nullopt), TestScenes()),
        driver_(game_) {
    game_.log.SetEcho(false);
  }
  ~DriverSession() override { fs::remove_all(dir_); }

  Json Send(const std::string& line) {
    const std::string answer = driver_.Handle(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    auto parsed = ParseJson(answer);
    EXPECT_TRUE(parsed.has_value()) << answer;
    return parsed.value_or(Json());
  }

  fs::path dir_;
  Game game_;
  Driver driver_;
};

struct Exchange {
  const char* request;
  const char* expected;  // members the answer must have
};

TEST_F(DriverSession, EachCommandFamilyAnswersAsDocumented) {
  const Exchange session[] = {
      {R"({"op":"hello"})", R"({"ok":true,"protocol":1})"},
      {R"({"op":"load","scene":"menu"})", R"({"ok":true,"scene":"MENU","frame":2})"},
      {R"({"op":"scene"})", R"({"ok":true,"scene":"MENU","timeScale":1.0})"},
      {R"({"op":"find","tag":"PlayerCar"})", R"({"ok":true,"paths":["Car"]})"},
      {R"({"op":"find","name":"Panel"})", R"({"ok":true,"paths":[]})"},
      // fields and operations
      {R"({"op":"get","target":{"tag":"PlayerCar"},"component":"Counter","field":"count"})",
       R"({"ok":true,"value":0})"},
      {R"({"op":"set","component":"Counter","field":"count","value":7})", R"({"ok":true})"},
      {R"({"op":"set","component":"Counter","field":"count","value":"seven"})", R"({"ok":false})"},
      {R"({"op":"call","component":"Counter","method":"Add","args":[2]})", R"({"ok":true})"},
      {R"({"op":"call","component":"Counter","method":"Add","args":[]})", R"({"ok":false})"},
      {R"({"op":"get","component":"Counter","field":"count"})", R"({"ok":true,"value":9})"},
      {R"({"op":"get","component":"Counter","field":"label"})",
       R"({"ok":true,"value":{"path":"Canvas/Title","active":true,"text":"Torque","color":[30,100,210,255]}})"},
      {R"({"op":"set","component":"Counter","field":"label","value":null})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"label"})", R"({"ok":true,"value":null})"},
      {R"({"op":"set","component":"Counter","field":"label","value":{"path":"Canvas/Title"}})",
       R"({"ok":true})"},
      {R"({"op":"get","component":"Nothing","field":"x"})", R"({"ok":false})"},
      // widgets
      {R"({"op":"press","path":"Canvas/Play"})", R"({"ok":true,"pressed":true})"},
      {R"({"op":"press","path":"Canvas/Locked"})", R"({"ok":true,"pressed":false})"},
      {R"({"op":"press","binding":"Counter.Add","name":"Panel"})",
       R"({"ok":true,"pressed":false})"},
      {R"({"op":"press","binding":"Counter.Add"})", R"({"ok":true,"pressed":true})"},
      {R"({"op":"press","binding":"Nobody.Home"})", R"({"ok":false})"},
      {R"({"op":"get","component":"Counter","field":"count"})", R"({"ok":true,"value":11})"},
      {R"({"op":"widget","path":"Canvas/Title"})",
       R"({"ok":true,"text":"Torque","color":[30,100,210,255],"enabled":true,"interactable":null})"},
      {R"({"op":"slide","path":"Canvas/Music","value":0.5})",
       R"({"ok":true,"done":true,"value":0.5})"},
      {R"({"op":"toggle","path":"Canvas/Blur","on":true})",
       R"({"ok":true,"done":true,"value":true})"},
      {R"({"op":"type","path":"Canvas/Name","text":"Duke"})",
       R"({"ok":true,"done":true,"text":"Duke"})"},
      {R"({"op":"type","path":"Canvas/Title","text":"x"})", R"({"ok":false})"},
      // physics contact, keys
      {R"({"op":"trigger","car":{"tag":"PlayerCar"},"volume":{"tag":"finish"}})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"hits"})", R"({"ok":true,"value":1})"},
      {R"({"op":"collision","object":{"tag":"finish"},"other":{"tag":"PlayerCar"},"relativeSpeed":4})",
       R"({"ok":true})"},
      {R"({"op":"collision","object":{"tag":"PlayerCar"},"other":{"tag":"finish"}})",
       R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"bumpSpeed"})", R"({"ok":true,"value":4.0})"},
      {R"({"op":"collision","object":{"tag":"PlayerCar"}})", R"({"ok":false})"},
      {R"({"op":"key","key":"Escape","down":true})", R"({"ok":true})"},
      {R"({"op":"step","frames":1})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"back"})", R"({"ok":true,"value":true})"},
      // held axes: kept until changed; a gamepad's within its range
      {R"({"op":"axis","axis":"Tilt","value":-0.25})", R"({"ok":true,"value":-0.25})"},
      {R"({"op":"axis","axis":"Gamepad RightTrigger","value":3})", R"({"ok":true,"value":1.0})"},
      {R"({"op":"step","frames":2})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"tilt"})", R"({"ok":true,"value":-0.25})"},
      {R"({"op":"get","component":"Counter","field":"throttle"})", R"({"ok":true,"value":1.0})"},
      {R"({"op":"axis","axis":"Gamepad RightTrigger","value":-0.5})", R"({"ok":true,"value":0.0})"},
      {R"({"op":"axis","axis":"Gamepad LeftX","value":-7})", R"({"ok":true,"value":-1.0})"},
      {R"({"op":"axis","axis":"Tilt","value":0})", R"({"ok":true,"value":0.0})"},
      {R"({"op":"step","frames":1})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"tilt"})", R"({"ok":true,"value":0.0})"},
      {R"({"op":"get","component":"Counter","field":"throttle"})", R"({"ok":true,"value":0.0})"},
      {R"({"op":"axis","axis":"Tilt"})", R"({"ok":false,"error":"missing argument \"value\""})"},
      {R"({"op":"axis","axis":"Tilt","value":"left"})", R"({"ok":false})"},
      {R"({"op":"axis","axis":"Tilt","value":1e300})", R"({"ok":false})"},
      {R"({"op":"axis","value":1})", R"({"ok":false})"},
      {R"({"op":"touch","x":360,"y":640,"phase":"began"})", R"({"ok":true})"},
      {R"({"op":"touch","x":360,"y":640,"phase":"ended"})", R"({"ok":true})"},
      {R"({"op":"step","frames":2})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"count"})", R"({"ok":true,"value":12})"},
      {R"({"op":"touch","x":1,"y":2,"phase":"wiggle"})", R"({"ok":false})"},
      // store
      {R"({"op":"store.set","key":"dollar","type":"int","value":2500})", R"({"ok":true})"},
      {R"({"op":"store.set","key":"maxExp","type":"float","value":113.3})", R"({"ok":true})"},
      {R"({"op":"store.set","key":"name","type":"text","value":"Duke"})", R"({"ok":true})"},
      {R"({"op":"store.get","key":"dollar","type":"float"})", R"({"ok":true,"value":0.0})"},
      {R"({"op":"store.get","key":"maxExp","type":"float"})", R"({"ok":true,"value":113.3})"},
      {R"({"op":"store.set","key":"dollar","type":"int","value":3000000000})", R"({"ok":false})"},
      {R"({"op":"store.set","key":"dollar","type":"bool","value":1})", R"({"ok":false})"},
      {R"({"op":"store.dump"})",
       R"({"ok":true,"keys":{"dollar":{"type":"int","value":2500},"name":{"type":"text","value":"Duke"}}})"},
      // events, log, files
      {R"({"op":"events"})",
       R"({"ok":true,"events":[{"name":"Added","value":2.0},{"name":"Added","value":1.0},{"name":"Added","value":1.0},{"name":"Added","value":1.0}],"next":4})"},
      {R"({"op":"events","since":3})", R"({"ok":true,"events":[{"name":"Added","value":1.0}]})"},
      {R"({"op":"sdk","name":"analytics","config":{"enabled":false}})", R"({"ok":true})"},
      {R"({"op":"sdk","name":"analytics","config":{"loud":1}})", R"({"ok":false})"},
      {R"({"op":"sdk","name":"nobody"})", R"({"ok":false})"},
      {R"({"op":"file.write","name":"/TorqueDukeData.json","text":"{\"a\":1}"})", R"({"ok":true})"},
      {R"({"op":"file","name":"/TorqueDukeData.json"})",
       R"({"ok":true,"exists":true,"text":"{\"a\":1}"})"},
      {R"({"op":"file","name":"/missing.json"})", R"({"ok":true,"exists":false,"text":null})"},
      {R"({"op":"file","name":"/../outside.json"})", R"({"ok":false})"},
      // network
      {R"({"op":"net","mode":"scripted"})", R"({"ok":true})"},
      {R"({"op":"net","url":"http://time.test/api/ip","status":200,"body":"{}"})",
       R"({"ok":true})"},
      {R"({"op":"call","component":"Counter","method":"Fetch","args":["http://time.test/api/ip"]})",
       R"({"ok":true})"},
      {R"({"op":"step","frames":2})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"status"})", R"({"ok":true,"value":200})"},
      {R"({"op":"call","component":"Counter","method":"Fetch","args":["http://unscripted.test/"]})",
       R"({"ok":true})"},
      {R"({"op":"step","frames":2})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"status"})", R"({"ok":true,"value":-1})"},
      // waiting
      {R"({"op":"until","scene":"MENU"})", R"({"ok":true})"},
      {R"({"op":"until","active":{"path":"Canvas/Panel"},"seconds":0.5})", R"({"ok":false})"},
      {R"({"op":"until","gone":{"name":"Nobody"}})", R"({"ok":true})"},
      {R"({"op":"engine"})",
       R"({"ok":true,"orientation":"Portrait","resolution":[720,1280],"quit":false,"mixer":{}})"},
      // malformed lines
      {R"(not json)", R"({"ok":false,"error":"not JSON"})"},
      {R"([1,2])", R"({"ok":false})"},
      {R"({"op":5})", R"({"ok":false})"},
      {R"({"op":"get"})", R"({"ok":false,"error":"missing argument \"field\""})"},
      {R"({"op":"step","frames":-1})", R"({"ok":false})"},
      {R"({"op":"quit"})", R"({"ok":true})"},
  };
  for (const Exchange& e : session) {
    const Json answer = Send(std::string(e.request));
    EXPECT_TRUE(Contains(answer, Json::parse(e.expected))) << e.request;
  }
  EXPECT_TRUE(driver_.Finished());
}

TEST_F(DriverSession, WidgetsTellWhereTheyLieAndHitTellsWhatATapThereMeets) {
  const Exchange session[] = {
      {R"({"op":"load","scene":"MENU"})", R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Play"})",
       R"({"ok":true,"rect":[260,600,200,80],"fits":null})"},
      {R"({"op":"widget","path":"Canvas/Title"})",
       R"({"ok":true,"rect":[260,1100,200,80],"fits":true})"},
      {R"({"op":"widget","path":"Car"})", R"({"ok":true,"rect":null})"},
      {R"({"op":"set","target":{"path":"Canvas/Title"},"component":"Text","field":"text","value":"Torque Duke, the longest title a racing game ever had"})",
       R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Title"})", R"({"ok":true,"fits":false})"},
      {R"({"op":"set","target":{"path":"Canvas/Title"},"component":"Text","field":"resizeTextForBestFit","value":true})",
       R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Title"})", R"({"ok":true,"fits":true})"},
      {R"({"op":"hit","x":360,"y":640})",
       R"({"ok":true,"path":"Canvas/Play","under":["Canvas/Play"]})"},
      {R"({"op":"hit","x":5,"y":5})", R"({"ok":true,"path":null,"under":[]})"},
      {R"({"op":"hit","x":360})", R"({"ok":false,"error":"missing argument \"y\""})"},
      {R"({"op":"set","target":{"path":"Canvas/Play"},"component":"RectTransform","field":"anchorMin","value":[0,0]})",
       R"({"ok":true})"},
      {R"({"op":"set","target":{"path":"Canvas/Play"},"component":"RectTransform","field":"anchorMax","value":[1,0]})",
       R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Play"})", R"({"ok":true,"rect":[-100,-40,920,80]})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(Send(std::string(e.request)), Json::parse(e.expected))) << e.request;
  }
}

TEST(DriverScreen, SizeSetsTheHeadlessScreenAndRectsFollowIt) {
  const fs::path dir = MakeTempFolder("driver-size");
  GameOptions options = HeadlessOptions(dir, std::nullopt);
  options.shot.width = 450;
  options.shot.height = 800;
  options.shot.sized = true;
  Game game(options, TestScenes());
  game.log.SetEcho(false);
  Driver driver(game);
  const Exchange session[] = {
      {R"({"op":"engine"})", R"({"ok":true,"resolution":[450,800],"safeArea":[0,0,450,800]})"},
      {R"({"op":"load","scene":"MENU"})", R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Play"})", R"({"ok":true,"rect":[162.5,375,125,50]})"},
      {R"({"op":"hit","x":225,"y":400})", R"({"ok":true,"path":"Canvas/Play"})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(*ParseJson(driver.Handle(e.request)), Json::parse(e.expected)))
        << e.request;
  }
  fs::remove_all(dir);
}

TEST_F(DriverSession, GamesServiceSignsInOrFailsAsConfigured) {
  const Exchange session[] = {
      {R"({"op":"sdk","name":"gamesService","config":{"signIn":"Canceled"}})", R"({"ok":true})"},
      {R"({"op":"sdk","name":"gamesService","config":{"signIn":"Maybe"}})", R"({"ok":false})"},
      {R"({"op":"sdk","name":"gamesService","config":{"signedIn":"yes"}})", R"({"ok":false})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(Send(std::string(e.request)), Json::parse(e.expected))) << e.request;
  }
  std::optional<SignInStatus> answer;
  game_.gamesService.ManuallyAuthenticate([&](SignInStatus s) { answer = s; });
  EXPECT_EQ(answer, SignInStatus::Canceled);
  EXPECT_FALSE(game_.gamesService.LocalUserAuthenticated());
  Send(R"({"op":"sdk","name":"gamesService","config":{"signedIn":true}})");
  EXPECT_TRUE(game_.gamesService.LocalUserAuthenticated());
}

TEST_F(DriverSession, TreeShowsHiddenObjectsOnlyWhenAsked) {
  Send(R"({"op":"load","scene":"MENU"})");
  auto paths = [&](const Json& answer) {
    std::vector<std::string> out;
    for (const Json& o : answer["objects"]) out.push_back(o["path"]);
    return out;
  };
  const Json shown = Send(R"({"op":"tree"})");
  const Json all = Send(R"({"op":"tree","inactive":true})");
  EXPECT_THAT(paths(shown), ::testing::Not(::testing::Contains("Canvas/Panel")));
  EXPECT_THAT(paths(all), ::testing::Contains("Canvas/Panel"));
  const auto car = std::find_if(shown["objects"].begin(), shown["objects"].end(),
                                [](const Json& o) { return o["path"] == "Car"; });
  ASSERT_NE(car, shown["objects"].end());
  EXPECT_TRUE(Contains(
      *car,
      Json::parse(
          R"({"path":"Car","name":"Car","tag":"PlayerCar","activeSelf":true,"components":["Counter"]})")));
}

TEST_F(DriverSession, WaitRunsUnscaledTimeAndSeedRepeatsDraws) {
  Send(R"({"op":"load","scene":"MENU"})");
  game_.engine.time().SetTimeScale(0.f);
  const Json before = Send(R"({"op":"scene"})");
  const Json after = Send(R"({"op":"wait","seconds":1})");
  EXPECT_EQ(after["frame"].get<int>() - before["frame"].get<int>(), 30);
  EXPECT_EQ(after["time"], before["time"]) << "game time is held at time scale 0";
  Send(R"({"op":"seed","value":99})");
  const Json a = Send(R"({"op":"call","component":"Counter","method":"Roll"})");
  Send(R"({"op":"seed","value":99})");
  const Json b = Send(R"({"op":"call","component":"Counter","method":"Roll"})");
  EXPECT_EQ(a["result"], b["result"]);
}

// ---- the real executable -------------------------------------------------------------------

const fs::path kExecutable = fs::path(TDK_BINARY_DIR) / "app" / "torqueduke";

// Runs the game with the given driver lines on its input; returns its standard output.
std::string RunGame(const fs::path& dir, const std::string& input, int* status = nullptr) {
  const fs::path in = dir / "in.jsonl";
  const fs::path out = dir / "out.jsonl";
  std::ofstream(in) << input;
  const std::string command = "'" + kExecutable.string() + "' --headless --driver --data-dir '" +
                              dir.string() + "' < '" + in.string() + "' > '" + out.string() +
                              "' 2>/dev/null";
  const int rc = std::system(command.c_str());
  if (status != nullptr) *status = rc;
  std::ifstream result(out);
  return std::string(std::istreambuf_iterator<char>(result), {});
}

TEST(DriverProcess, AnswersEveryLineWithOneJsonLineAndEndsCleanlyAtEndOfInput) {
  const fs::path dir = MakeTempFolder("process");
  int status = -1;
  const std::string out =
      RunGame(dir, "{\"op\":\"hello\"}\nbroken\n\n{\"op\":\"scene\"}\n", &status);
  EXPECT_EQ(status, 0);
  std::istringstream lines(out);
  std::string line;
  std::vector<Json> answers;
  while (std::getline(lines, line)) {
    auto parsed = ParseJson(line);
    ASSERT_TRUE(parsed) << "not JSON on standard output: " << line;
    answers.push_back(*parsed);
  }
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["protocol"], 1);
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["ok"], false) << "an empty line is not a request";
  EXPECT_EQ(answers[3]["ok"], true);
  EXPECT_TRUE(fs::exists(dir / "game.log"));
  fs::remove_all(dir);
}

TEST(DriverProcess, AnAcknowledgedStoreWriteSurvivesSigkill) {
  const fs::path dir = MakeTempFolder("kill");
  int toGame[2];
  int fromGame[2];
  ASSERT_EQ(pipe(toGame), 0);
  ASSERT_EQ(pipe(fromGame), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(toGame[0], 0);
    dup2(fromGame[1], 1);
    close(toGame[1]);
    close(fromGame[0]);
    execl(kExecutable.c_str(), "torqueduke", "--headless", "--driver", "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toGame[0]);
  close(fromGame[1]);
  const std::string request = R"({"op":"store.set","key":"dollar","type":"int","value":777})"
                              "\n";
  ASSERT_EQ(write(toGame[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));
  char buffer[256];
  std::string answer;
  while (answer.find('\n') == std::string::npos) {
    const ssize_t n = read(fromGame[0], buffer, sizeof(buffer));
    ASSERT_GT(n, 0);
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  kill(pid, SIGKILL);  // the moment the write is acknowledged
  int status = 0;
  waitpid(pid, &status, 0);
  close(toGame[1]);
  close(fromGame[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ParseJson(answer).value_or(Json())["ok"], true);

  const std::string out = RunGame(dir, R"({"op":"store.get","key":"dollar","type":"int"})"
                                       "\n");
  EXPECT_EQ(ParseJson(out.substr(0, out.find('\n'))).value_or(Json())["value"], 777);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tdk::test
