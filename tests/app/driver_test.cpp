/*
 * Drives the game through its line protocol, one JSON request in and one JSON answer out. Most
 * tests call Driver::Handle within the process on small scenes built here, whose Counter component
 * records what reaches it, and compare answers with tables of expected members. Such a table is a
 * script: its lines share one game, so each depends on the state the earlier ones left. Others use
 * the game's own race scenes, or start the real executable to check its standard output and that
 * acknowledged writes outlive the process.
 */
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
  // The protocol's "component" argument uses this name, and "field" and "method" use the names
  // bound below, so the request texts in the tables must change along with them.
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
        .Field("enables", &Counter::enables)
        .Field("disables", &Counter::disables)
        .Method("Add", &Counter::Add)
        .Method("Roll", &Counter::Roll)
        .Method("Fetch", &Counter::Fetch)
        .Method("Volume", &Counter::Volume);
  }
  // Input is copied once a frame, so a key or axis command shows in these fields only after a
  // step, and not at all while the component is disabled.
  void Update() override {
    const Input& input = engine().input();
    back = input.GetKey(kBackKey);
    tilt = input.GetAxis("Tilt");
    throttle = input.GetGamepadAxis(GamepadAxis::RightTrigger);
  }
  // Counted so that the tests can tell a real switch from a mere change of the flag: loading the
  // scene gives 1, and disabling and enabling again gives 2.
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  // Counts only contact with the finish, so a trigger command has to tell the car about the volume
  // and not merely the volume about the car.
  void OnTriggerEnter(GameObject& other) override {
    if (other.CompareTag("finish")) ++hits;
  }
  // Speeds are summed, so a contact reported twice would show. The session sends one collision at
  // speed 4 with the car as "other" and one without a speed with the car as "object"; together
  // they must leave 4.0.
  void OnCollisionEnter(const Collision& c) override {
    if (c.other->CompareTag("finish")) bumpSpeed += c.relativeSpeed;
  }
  // Each call also leaves an analytics event carrying its amount, so the events answer doubles as
  // a history of which buttons and calls got through. The service may be absent, hence the check.
  void Add(int n) {
    count += n;
    if (auto* analytics = engine().Service<Analytics>())
      analytics->DesignEvent("Added", static_cast<float>(n));
  }
  // Drawn from the engine's generator, so that the seed command governs it.
  int Roll() { return engine().random().Range(0, 1000000); }
  void Volume(float v) { volume = v; }
  // The address is taken by value because the routine is suspended until the answer comes; its own
  // copy lives as long as it does, whereas a reference could outlast the caller's string. A
  // network error is stored as -1, which no HTTP status can equal.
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
  // A reference to another component. Reading it through the driver describes the object it points
  // to; writing null clears it and writing a path sets it again.
  Ref<ui::Text> label;
  int enables = 0;
  int disables = 0;
};

// The position is that of the widget's centre relative to the centre of the screen, with y
// upwards. On the 720 x 1280 screen, {0, 0} gives a rectangle from 360 - 100 = 260 and 640 - 40 =
// 600. The rectangles and touch points in the tables are worked out from this, so moving or
// resizing a widget means changing them too.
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
  // The buttons add different amounts, 1, 100 and 5, so a press that reached the wrong one would
  // show in the count.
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
    // Locked is visible but may not be pressed; Panel below is interactable but inactive. A press
    // must be turned down for either reason.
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
    GameObject& name = Widget(canvas, "Name", {0, -400});
    name.AddComponent<ui::Image>();
    name.AddComponent<ui::InputField>();
  });
  // Two objects of one path (as spawned copies are), under a turned and scaled parent.
  scenes.Add("GRID", [](Scene& s) {
    GameObject& pack = s.CreateObject("Pack");
    pack.transform().localPosition = {10, 0, 0};
    pack.transform().localRotation = Quat::Euler({0, 90, 0});
    pack.transform().localScale = {2, 2, 2};
    // The copies share path, name and place, so the count is the only thing that tells them apart:
    // 1, 2, 3 in the order of creation.
    for (int i = 1; i <= 3; ++i) {
      GameObject& twin = pack.CreateChild("Twin");
      twin.transform().localPosition = {0, 0, 1};
      twin.AddComponent<Counter>().count = i;
    }
  });
  return scenes;
}

// True when every member of `expected` appears in `actual` with the same value.
::testing::AssertionResult Contains(const Json& actual, const Json& expected) {
  // Goes down through objects only; everything else, arrays included, must be equal as a whole. So
  // "paths":[] demands an empty list, while "mixer":{} accepts any object. An extra member in an
  // answer is ignored at each object level, but not inside a list.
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
  // The folder comes first, as the game is built on it, and the driver last, as it holds on to the
  // game. No seed is given.
  DriverSession()
      : dir_(MakeTempFolder("driver")),
        game_(HeadlessOptions(dir_, std::nullopt), TestScenes()),
        driver_(game_) {
    game_.log.SetEcho(false);
  }
  ~DriverSession() override { fs::remove_all(dir_); }

  // An answer must stay on one line, since the reader at the other end of the pipe splits answers
  // at line breaks. One that does not parse fails the test and becomes a null value.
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

// One session from hello to quit. The count can be followed through it: set to 7, Add(2) makes 9,
// the press on Play 10, the press by binding 11 and the tap at the screen's centre 12. The refused
// "seven", the empty argument list, Locked and Panel leave it alone. The events list then holds
// the amounts 2, 1, 1, 1, because setting the field is not a call of Add.
TEST_F(DriverSession, EachCommandFamilyAnswersAsDocumented) {
  // A press on a hidden or locked button succeeds with "pressed" false, while a binding that no
  // button has is an error. Gamepad axes are limited to their range: a trigger of 3 becomes 1 and
  // -0.5 becomes 0, a stick of -7 becomes -1. Tilt at 1e300 is refused, being too large for a
  // float. Stored values are kept by type, so the int dollar reads as 0.0 when asked for as a
  // float, and 3000000000 is refused because an int ends at 2147483647.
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
  // Later lines run even when one fails, so a single early failure can bring others after it; look
  // at the first one. In the network part, the scripted address gives status 200 and the
  // unscripted one a network error, stored as -1. Waiting for the hidden Panel gives up after half
  // a second with "ok" false.
  for (const Exchange& e : session) {
    const Json answer = Send(std::string(e.request));
    // The expected text is parsed as well, so spacing and the order of members do not matter.
    EXPECT_TRUE(Contains(answer, Json::parse(e.expected))) << e.request;
  }
  // The last line of the table was quit, and the driver reports that through Finished instead of
  // ending the process.
  EXPECT_TRUE(driver_.Finished());
}

// Every op of the protocol reaches its handler (an argument error at most); any other is
// named back as unknown.
TEST_F(DriverSession, EveryOpOfTheProtocolHasAHandler) {
  // Each op is sent bare, with no arguments and no scene loaded by the test, so many may answer
  // with an error of their own; only the two prefixes below count as failures. An op added to the
  // protocol belongs in this list. Quit comes last.
  for (const char* op :
       {"hello",  "scene",   "load",   "step",       "wait",      "until",     "tree",
        "find",   "get",     "set",    "call",       "press",     "type",      "slide",
        "toggle", "buttons", "widget", "hit",        "trigger",   "collision", "key",
        "axis",   "touch",   "text",   "screenshot", "store.get", "store.set", "store.dump",
        "events", "log",     "file",   "file.write", "net",       "sdk",       "engine",
        "seed",   "quit"}) {
    const Json answer = Send(CompactJson(Json{{"op", op}}));
    // An answer without an error gives an empty text, which passes both checks.
    const std::string error = answer.value("error", "");
    EXPECT_FALSE(error.starts_with("unknown op") || error.starts_with("internal error"))
        << op << ": " << error;
  }
  // Op names are matched with their case, so "Hello" is not "hello", and the error repeats the
  // name as it was sent.
  EXPECT_TRUE(Contains(Send(R"({"op":"Hello"})"),
                       Json::parse(R"({"ok":false,"error":"unknown op \"Hello\""})")));
}

TEST_F(DriverSession, WidgetsTellWhereTheyLieAndHitTellsWhatATapThereMeets) {
  // "fits" is null for a widget without text; the long title overflows its 200 x 80 box until best
  // fit lets the text shrink. The last lines stretch Play along the bottom edge: with anchors from
  // 0 to 1 across, the width is 720 + 200 = 920, starting at 360 - 460 = -100, and with both
  // anchors at height 0 the box is centred on the edge, from -40 to 40.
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
  // The size has to be in the options before the game is constructed from them.
  GameOptions options = HeadlessOptions(dir, std::nullopt);
  options.shot.width = 450;
  options.shot.height = 800;
  options.shot.sized = true;
  Game game(options, TestScenes());
  game.log.SetEcho(false);
  Driver driver(game);
  // The canvas scales with the screen: 450/720 = 800/1280 = 0.625, so the 200 x 80 button becomes
  // 125 x 50. Centred on (225, 400), it starts at 162.5 and 375. A hit takes the same screen
  // coordinates as the rectangles.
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
  // The two refused settings must leave the accepted one in force, since the sign-in below still
  // ends as Canceled.
  const Exchange session[] = {
      {R"({"op":"sdk","name":"gamesService","config":{"signIn":"Canceled"}})", R"({"ok":true})"},
      {R"({"op":"sdk","name":"gamesService","config":{"signIn":"Maybe"}})", R"({"ok":false})"},
      {R"({"op":"sdk","name":"gamesService","config":{"signedIn":"yes"}})", R"({"ok":false})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(Send(std::string(e.request)), Json::parse(e.expected))) << e.request;
  }
  std::optional<SignInStatus> answer;
  // The answer is checked with no frame in between, so the callback has to run before this call
  // returns.
  game_.gamesService.ManuallyAuthenticate([&](SignInStatus s) { answer = s; });
  EXPECT_EQ(answer, SignInStatus::Canceled);
  EXPECT_FALSE(game_.gamesService.LocalUserAuthenticated());
  // This sets the signed-in state directly, without an attempt to sign in.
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
  // Without "inactive" the tree leaves out hidden objects, as the find command does for Panel in
  // the session above.
  const Json shown = Send(R"({"op":"tree"})");
  const Json all = Send(R"({"op":"tree","inactive":true})");
  EXPECT_THAT(paths(shown), ::testing::Not(::testing::Contains("Canvas/Panel")));
  EXPECT_THAT(paths(all), ::testing::Contains("Canvas/Panel"));
  // The car is looked up first because Contains compares lists whole; inside a single object it
  // can overlook the members not named here.
  const auto car = std::find_if(shown["objects"].begin(), shown["objects"].end(),
                                [](const Json& o) { return o["path"] == "Car"; });
  ASSERT_NE(car, shown["objects"].end());
  EXPECT_TRUE(Contains(
      *car,
      Json::parse(
          R"({"path":"Car","name":"Car","tag":"PlayerCar","activeSelf":true,"components":["Counter"]})")));
}

TEST_F(DriverSession, NthPicksCopiesInTreeOrder) {
  Send(R"({"op":"load","scene":"GRID"})");
  // Hidden through the engine, so that the position in the tree and the position among active
  // copies differ for the requests below.
  game_.engine.FindByPath("Pack/Twin")->SetActive(false);  // the first copy, hidden
  const Json tree = Send(R"({"op":"tree","inactive":true})");
  std::vector<std::string> listed;
  for (const Json& o : tree["objects"]) listed.push_back(o["path"]);
  EXPECT_THAT(listed, ::testing::ElementsAre("Pack", "Pack/Twin", "Pack/Twin", "Pack/Twin"));
  // "nth" counts from 0 among the matches left after filtering. With the first copy hidden, the
  // active ones hold 2 and 3, so nth 1 gives 3 and nth 2 matches nothing; with "inactive" all
  // three take part and nth 1 gives 2. The same counting applies to targets by name and by
  // component, and to the until command. Negative numbers and fractions are refused rather than
  // rounded.
  const Exchange session[] = {
      // active copies only, unless the target asks for hidden ones too
      {R"({"op":"get","target":{"path":"Pack/Twin"},"component":"Counter","field":"count"})",
       R"({"ok":true,"value":2})"},
      {R"({"op":"get","target":{"path":"Pack/Twin","nth":1},"component":"Counter","field":"count"})",
       R"({"ok":true,"value":3})"},
      {R"({"op":"get","target":{"path":"Pack/Twin","nth":0,"inactive":true},"component":"Counter","field":"count"})",
       R"({"ok":true,"value":1})"},
      {R"({"op":"get","target":{"name":"Twin","nth":1,"inactive":true},"component":"Counter","field":"count"})",
       R"({"ok":true,"value":2})"},
      {R"({"op":"get","target":{"component":"Counter","nth":1},"component":"Counter","field":"count"})",
       R"({"ok":true,"value":3})"},
      {R"({"op":"get","target":{"path":"Pack/Twin","nth":2},"component":"Counter","field":"count"})",
       R"({"ok":false,"error":"no object matches {\"path\":\"Pack/Twin\",\"nth\":2}"})"},
      {R"({"op":"get","target":{"path":"Pack/Twin","nth":-1},"component":"Counter","field":"count"})",
       R"({"ok":false,"error":"\"nth\" must be a whole number from 0"})"},
      {R"({"op":"get","target":{"path":"Pack/Twin","nth":0.5},"component":"Counter","field":"count"})",
       R"({"ok":false})"},
      {R"({"op":"until","active":{"path":"Pack/Twin","nth":1},"seconds":0})", R"({"ok":true})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(Send(std::string(e.request)), Json::parse(e.expected))) << e.request;
  }
}

// Each number of a list answer within 1e-4 of the expected one.
::testing::AssertionResult Near(const Json& actual, std::vector<double> expected) {
  // The length must agree before any element is read. The margin takes up float rounding and the
  // shortened constants in the tables, such as 0.70711 for the sine of 45 degrees.
  if (!actual.is_array() || actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.dump();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!actual[i].is_number() || std::abs(actual[i].get<double>() - expected[i]) > 1e-4)
      return ::testing::AssertionFailure() << actual.dump() << " at " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(DriverSession, TransformReadsAndWritesThePose) {
  Send(R"({"op":"load","scene":"GRID"})");
  // Both helpers address the first of the three copies, and none is hidden here, so reads and
  // writes concern the same object throughout.
  auto get = [&](const char* field) {
    return Send(Json{
        {"op", "get"},
        {"target", {{"path", "Pack/Twin"}}},
        {"component", "Transform"},
        {"field",
         field}}.dump())["value"];
  };
  auto set = [&](const char* field, const Json& value) {
    return Send(Json{
        {"op", "set"},
        {"target", {{"path", "Pack/Twin"}}},
        {"component", "Transform"},
        {"field", field},
        {"value",
         value}}.dump());
  };
  // One metre ahead of a parent at x 10, turned to face +x and doubled in size.
  struct Reading {
    const char* field;
    std::vector<double> value;
  };
  // The parent's scale doubles the local offset (0, 0, 1) to 2 and its quarter turn about y points
  // that along +x, so the world position is 10 + 2 = 12. The same turn takes right to -z. The
  // local values stay as the scene set them.
  const Reading readings[] = {
      {"position", {12, 0, 0}},
      {"localPosition", {0, 0, 1}},
      {"eulerAngles", {0, 90, 0}},
      {"localEulerAngles", {0, 0, 0}},
      {"rotation", {0, 0.70711, 0, 0.70711}},
      {"localRotation", {0, 0, 0, 1}},
      {"localScale", {1, 1, 1}},
      {"lossyScale", {2, 2, 2}},
      {"forward", {1, 0, 0}},
      {"right", {0, 0, -1}},
      {"up", {0, 1, 0}},
  };
  for (const Reading& r : readings) EXPECT_TRUE(Near(get(r.field), r.value)) << r.field;

  // World values are converted to the parent's frame. The offset from the parent is (0, 0, 4); the
  // parent's right is -z, so that is -4 along its x axis, and its scale of 2 halves it to -2.
  EXPECT_EQ(set("position", {10, 0, 4})["ok"], true);
  EXPECT_TRUE(Near(get("localPosition"), {-2, 0, 0}));
  // 45 in the world under a parent turned by 90 is -45 locally, and angles are reported from 0 up,
  // hence 315.
  EXPECT_EQ(set("eulerAngles", {0, 45, 0})["ok"], true);
  EXPECT_TRUE(Near(get("localEulerAngles"), {0, 315, 0}));
  EXPECT_EQ(set("rotation", {0, 0, 0, 2})["ok"], true) << "made unit";
  EXPECT_TRUE(Near(get("rotation"), {0, 0, 0, 1}));
  // The parent doubles each factor. Its scale is the same on all axes, so the rotations written
  // above make no difference.
  EXPECT_EQ(set("localScale", {3, 1, 1})["ok"], true);
  EXPECT_TRUE(Near(get("lossyScale"), {6, 2, 2}));

  // A rotation of all zeros cannot be made unit length, 1e39 is beyond the largest float (about
  // 3.4e38), and a position needs three numbers. The error texts are compared exactly, so
  // rewording a message in the driver means changing it here.
  const struct {
    const char* field;
    Json value;
    const char* error;
  } refused[] = {
      {"forward", {0, 0, 1}, "Transform.forward is read-only"},
      {"rotation", {0, 0, 0, 0}, "value (list) does not fit Transform.rotation"},
      {"position", {1e39, 0, 0}, "value (list) does not fit Transform.position"},
      {"position", {1, 2}, "value (list) does not fit Transform.position"},
      {"localScale", "big", "value (text) does not fit Transform.localScale"},
      {"size", {1, 1, 1}, "Transform has no field 'size'"},
  };
  for (const auto& r : refused) {
    EXPECT_TRUE(Contains(set(r.field, r.value), {{"ok", false}, {"error", r.error}})) << r.field;
  }
  // The last accepted position was written before the table, and two of the refused writes were
  // aimed at it.
  EXPECT_TRUE(Near(get("localPosition"), {-2, 0, 0})) << "a refused write changes nothing";
  // A target may be left out for Counter in the other tests, but Transform asks for one.
  EXPECT_TRUE(Contains(Send(R"({"op":"get","component":"Transform","field":"position"})"),
                       {{"ok", false}, {"error", "missing argument \"target\""}}));
}

TEST_F(DriverSession, EnabledSwitchesAComponentAsAScriptWould) {
  Send(R"({"op":"load","scene":"MENU"})");
  // Escape goes down while the component is disabled, so a step leaves "back" false. The key is
  // still held when the component is enabled again, and the next step sees it without a second key
  // command. A text is no substitute for true or false. On the button, switching off "enabled"
  // makes a press answer with "pressed" false, as an interactable flag of false does.
  const Exchange session[] = {
      {R"({"op":"get","component":"Counter","field":"enabled"})", R"({"ok":true,"value":true})"},
      {R"({"op":"get","component":"Counter","field":"enables"})", R"({"ok":true,"value":1})"},
      {R"({"op":"set","component":"Counter","field":"enabled","value":false})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"disables"})", R"({"ok":true,"value":1})"},
      {R"({"op":"get","component":"Counter","field":"enabled"})", R"({"ok":true,"value":false})"},
      {R"({"op":"key","key":"Escape","down":true})", R"({"ok":true})"},
      {R"({"op":"step","frames":1})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"back"})", R"({"ok":true,"value":false})"},
      {R"({"op":"set","component":"Counter","field":"enabled","value":true})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"enables"})", R"({"ok":true,"value":2})"},
      {R"({"op":"step","frames":1})", R"({"ok":true})"},
      {R"({"op":"get","component":"Counter","field":"back"})", R"({"ok":true,"value":true})"},
      {R"({"op":"set","component":"Counter","field":"enabled","value":"no"})",
       R"({"ok":false,"error":"value (text) does not fit Counter.enabled"})"},
      {R"({"op":"widget","path":"Canvas/Play"})", R"({"ok":true,"enabled":true})"},
      {R"({"op":"set","target":{"path":"Canvas/Play"},"component":"Button","field":"enabled","value":false})",
       R"({"ok":true})"},
      {R"({"op":"press","path":"Canvas/Play"})", R"({"ok":true,"pressed":false})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(Send(std::string(e.request)), Json::parse(e.expected))) << e.request;
  }
}

TEST_F(DriverSession, TextGoesIntoTheBoxATouchFocused) {
  // The touch point is the centre of Name: 640 - 400 = 240. Focus shows only after the steps that
  // follow the touch. The backslashes reach the JSON parser because the literals are raw; there \b
  // becomes a backspace, which takes away the "k" and leaves the two-byte "ü" whole, and \n ends
  // the editing without entering the text. A widget with no input box reports "editing" as null.
  const Exchange session[] = {
      {R"({"op":"load","scene":"MENU"})", R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Name"})", R"({"ok":true,"editing":false})"},
      {R"({"op":"widget","path":"Canvas/Title"})", R"({"ok":true,"editing":null})"},
      {R"({"op":"touch","x":360,"y":240,"phase":"began"})", R"({"ok":true})"},
      {R"({"op":"touch","x":360,"y":240,"phase":"ended"})", R"({"ok":true})"},
      {R"({"op":"step","frames":2})", R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Name"})", R"({"ok":true,"editing":true})"},
      {R"({"op":"text","text":"Dük\b"})", R"({"ok":true})"},
      {R"({"op":"step","frames":1})", R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Name"})", R"({"ok":true,"text":"Dü","editing":true})"},
      {R"({"op":"text","text":"z\n"})", R"({"ok":true})"},
      {R"({"op":"step","frames":1})", R"({"ok":true})"},
      {R"({"op":"widget","path":"Canvas/Name"})", R"({"ok":true,"text":"Düz","editing":false})"},
      {R"({"op":"text","text":7})", R"({"ok":false,"error":"\"text\" must be a text"})"},
      {R"({"op":"screenshot","file":"shot.png"})",
       R"({"ok":false,"error":"screenshot needs the window: run --driver without --headless"})"},
  };
  for (const Exchange& e : session) {
    EXPECT_TRUE(Contains(Send(std::string(e.request)), Json::parse(e.expected))) << e.request;
  }
}

TEST_F(DriverSession, WaitRunsUnscaledTimeAndSeedRepeatsDraws) {
  Send(R"({"op":"load","scene":"MENU"})");
  // Stops game time, so the wait below can end only if it is measured in unscaled time.
  game_.engine.time().SetTimeScale(0.f);
  const Json before = Send(R"({"op":"scene"})");
  const Json after = Send(R"({"op":"wait","seconds":1})");
  // One second is 30 frames here, so a change of the headless frame rate changes this number.
  EXPECT_EQ(after["frame"].get<int>() - before["frame"].get<int>(), 30);
  EXPECT_EQ(after["time"], before["time"]) << "game time is held at time scale 0";
  Send(R"({"op":"seed","value":99})");
  const Json a = Send(R"({"op":"call","component":"Counter","method":"Roll"})");
  // Seeding again with the same value restarts the sequence, so the first draw after it must
  // repeat. Nothing may draw between the seed and the call.
  Send(R"({"op":"seed","value":99})");
  const Json b = Send(R"({"op":"call","component":"Counter","method":"Roll"})");
  EXPECT_EQ(a["result"], b["result"]);
}

// ---- the game's own scenes -----------------------------------------------------------------

class DriverInRace : public GameWorld {
 protected:
  // The base class has already built game_ when the driver is made from it.
  DriverInRace() : GameWorld("driver-race", 1), driver_(game_) {}
  Json Send(const Json& request) {
    return ParseJson(driver_.Handle(request.dump())).value_or(Json());
  }
  // Loads a map's stage 3 and waits for the player's car.
  void Race(int map, const char* scene) {
    // Map and stage are stored before the load, so the scene finds them when it is built. The
    // helper returns nothing because a fatal assertion can only be used in a void function.
    Send({{"op", "store.set"}, {"key", "currentmap"}, {"type", "int"}, {"value", map}});
    Send({{"op", "store.set"}, {"key", "stage"}, {"type", "int"}, {"value", 3}});
    Send({{"op", "load"}, {"scene", scene}});
    // The car is not expected at once: the wait allows up to 20 seconds for an active object with
    // the tag.
    ASSERT_EQ(Send({{"op", "until"}, {"active", {{"tag", "PlayerCar"}}}, {"seconds", 20}})["ok"],
              true);
  }
  Json Car(const char* component, const char* field) {
    return Send({{"op", "get"},
                 {"target", {{"tag", "PlayerCar"}}},
                 {"component", component},
                 {"field", field}});
  }
  Driver driver_;
};

TEST_F(DriverInRace, ACarMovedByItsTransformStaysWhereItWasPut) {
  Race(2, "ALBERTA");
  const Json start = Car("Transform", "position")["value"];
  const Json forward = Car("Transform", "forward")["value"];
  std::vector<double> target;
  // A point 20 m ahead along the car's own forward direction, so the car stays in line with its
  // heading instead of being put across it.
  for (int i = 0; i < 3; ++i)
    target.push_back(start[i].get<double>() + 20.0 * forward[i].get<double>());
  EXPECT_EQ(Send({{"op", "set"},
                  {"target", {{"tag", "PlayerCar"}}},
                  {"component", "Transform"},
                  {"field", "position"},
                  {"value", target}})["ok"],
            true);
  // Gives the physics time to act: if only the transform had moved and not the body behind it, the
  // car would be drawn back to its start.
  Frames(10);
  const Json now = Car("Transform", "position")["value"];
  // It settles on its wheels and may roll a little; put back, it would be 20 m off.
  EXPECT_NEAR(now[0].get<double>(), target[0], 1.0) << now.dump();
  EXPECT_NEAR(now[2].get<double>(), target[2], 1.0) << now.dump();
  EXPECT_TRUE(Contains(Send({{"op", "set"},
                             {"target", {{"tag", "PlayerCar"}}},
                             {"component", "Vehicle"},
                             {"field", "handling"},
                             {"value", "Arcade"}}),
                       {{"ok", false}, {"error", "Vehicle.handling is read-only"}}));
}

TEST_F(DriverInRace, TheHandlingPresetAMapSetsIsReadable) {
  const struct {
    int map;
    const char* scene;
    const char* preset;
  } cases[] = {{0, "ISTANBUL", "Realistic"}, {2, "ALBERTA", "SemiArcade"}};
  // Both races run in one game, so the second shows that the preset follows the map and does not
  // stick from the first.
  for (const auto& c : cases) {
    Race(c.map, c.scene);
    EXPECT_TRUE(Contains(Car("Vehicle", "handling"), {{"ok", true}, {"value", c.preset}}))
        << c.scene;
  }
}

// ---- the real executable -------------------------------------------------------------------

const fs::path kExecutable = fs::path(TDK_BINARY_DIR) / "app" / "torqueduke";

// Runs the game with the given driver lines on its input; returns its standard output.
std::string RunGame(const fs::path& dir, const std::string& input, int* status = nullptr) {
  // Input and output go through files in the data folder, which the caller removes along with
  // everything else.
  const fs::path in = dir / "in.jsonl";
  const fs::path out = dir / "out.jsonl";
  // The unnamed stream is closed at the end of this statement, so the input is fully on disk
  // before the command reads it.
  std::ofstream(in) << input;
  // The quotes keep a path with spaces in one piece. Standard error is dropped, so the result
  // holds nothing but the answers.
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
  // Four lines go in: a request, broken text, an empty line and another request. Each must get its
  // own answer, in order, so a client can pair them by counting. There is no quit, so the end of
  // input alone has to end the game with status 0.
  const std::string out =
      RunGame(dir, "{\"op\":\"hello\"}\nbroken\n\n{\"op\":\"scene\"}\n", &status);
  EXPECT_EQ(status, 0);
  std::istringstream lines(out);
  std::string line;
  std::vector<Json> answers;
  while (std::getline(lines, line)) {
    auto parsed = ParseJson(line);
    // Any stray print on standard output would fail here.
    ASSERT_TRUE(parsed) << "not JSON on standard output: " << line;
    answers.push_back(*parsed);
  }
  // Fatal, because the answers are read by index below.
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
  // Pipes instead of RunGame: the game must still be running when its answer is read, so that it
  // can be killed right after it.
  int toGame[2];
  int fromGame[2];
  ASSERT_EQ(pipe(toGame), 0);
  ASSERT_EQ(pipe(fromGame), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child puts the pipe ends in place of its standard input and output, then becomes the
    // game. If the executable cannot be started, it leaves at once through _exit, without running
    // the test program's own exit handlers.
    dup2(toGame[0], 0);
    dup2(fromGame[1], 1);
    close(toGame[1]);
    close(fromGame[0]);
    execl(kExecutable.c_str(), "torqueduke", "--headless", "--driver", "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent gives up the child's ends. Were it to keep the writing end of fromGame, a read
  // after the child's death would wait forever instead of returning 0 and failing the assertion.
  close(toGame[0]);
  close(fromGame[1]);
  const std::string request = R"({"op":"store.set","key":"dollar","type":"int","value":777})"
                              "\n";
  // The writing end stays open until after the kill, so the game does not see an end of input and
  // cannot shut down in the ordinary way first.
  ASSERT_EQ(write(toGame[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));
  char buffer[256];
  std::string answer;
  // A read may return only part of the line, so the pieces are joined until the line break
  // arrives.
  while (answer.find('\n') == std::string::npos) {
    const ssize_t n = read(fromGame[0], buffer, sizeof(buffer));
    ASSERT_GT(n, 0);
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  kill(pid, SIGKILL);  // the moment the write is acknowledged
  int status = 0;
  // Collects the child, so that it has ended before the second game opens the same folder.
  waitpid(pid, &status, 0);
  close(toGame[1]);
  close(fromGame[0]);
  // Confirms that the signal ended the process; an ordinary exit could have saved the store on its
  // way out and proved nothing.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ParseJson(answer).value_or(Json())["ok"], true);

  // A new process on the same folder can know the value only from disk.
  const std::string out = RunGame(dir, R"({"op":"store.get","key":"dollar","type":"int"})"
                                       "\n");
  EXPECT_EQ(ParseJson(out.substr(0, out.find('\n'))).value_or(Json())["value"], 777);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tdk::test
