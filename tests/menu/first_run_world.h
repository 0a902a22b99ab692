/*
 * Builds small versions of the scenes in code and wires their components as a scene file would.
 * The constructor registers one builder for each scene name, and loading a scene by that name runs
 * its builder. A test fills the store and sets the title count, calls Start, then runs frames and
 * reaches objects by path. Buttons hold a target component and a method name, so a press goes
 * through the same named call that Call makes directly.
 */
#pragma once
// The three first-run scenes, headless: the boot screen, the character screen and the
// tutorial with its practice run, over a player store in a temporary folder and the local
// analytics provider. "MENU" is an empty stand-in.

#include <string>
#include <vector>

#include "../support/headless_world.h"
#include "menu/TutorialController.h"
#include "menu/loading.h"
#include "menu/selectChar.h"
#include "menu/tutorialCar.h"
#include "platform/engine/animation.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "platform/kit/kit.h"

namespace tdk::test::firstrun {

// Object names here are a contract with the tests, which find everything by path, such as
// "Canvas/InfoPanel/StartTutorial". Renaming a child breaks those lookups at run time, not when
// compiling.
class FirstRunWorld : public HeadlessWorld {
 protected:
  // Must equal the number of looks listed in the character tests, which use one index for both.
  static constexpr int kDrivers = 4;
  // Sets how many lines the talk has and how many times a test must step through it.
  static constexpr int kLines = 6;
  static constexpr int kBoxes = 8;

  FirstRunWorld() : HeadlessWorld("first") {
    // The builders capture this and run at each load, so they see the fixture's values as they are
    // then.
    scenes.Add("boot", [this](Scene& s) { BuildBoot(s); });
    scenes.Add("character", [this](Scene& s) { BuildCharacter(s); });
    scenes.Add("tutorial", [this](Scene& s) { BuildTutorial(s); });
    scenes.Add("MENU", [](Scene& s) { s.CreateObject("Menu"); });
  }
  /// Creates the engine, loads `scene` and runs the frame that loads it.
  Engine& Start(const std::string& scene, std::uint32_t seed = 5489u) {
    // Seeded before the load, so whatever the scene draws as it starts depends on the seed alone.
    CreateEngine().random().Seed(seed);
    engine->LoadScene(scene);
    Frames(1);
    return *engine;
  }
  /// Calls an operation of a scene component by the names the scene uses.
  void Call(std::string_view path, std::string_view type, std::string_view method) {
    Component* c = Object(path).GetComponentByName(type);
    // The assertion leaves only this method, which must return void for it. The calling test goes
    // on after the failure.
    ASSERT_NE(c, nullptr) << type;
    const CallResult r = CallMethod(*c, method, {});
    EXPECT_TRUE(r.ok) << method << ": " << r.error;
  }
  // Looked up afresh on each call, because a scene load replaces the component. Do not keep the
  // reference across one.
  selectChar& Screen() const { return *Object("Character").GetComponent<selectChar>(); }
  TutorialController& Tutorial() const {
    return *Object("Tutorial").GetComponent<TutorialController>();
  }
  tutorialCar& Car() const { return *Object("Practice/PlayerCar").GetComponent<tutorialCar>(); }

  // Read when the boot scene is built, so a change after Start has no effect until the next load.
  // 0 gives an empty list.
  int titles = 3;  ///< title images of the boot scene

 private:
  static GameObject& Panel(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    o.SetActive(shown);
    return o;
  }
  // The method is bound by name, so a misspelt one compiles. The target must belong to the same
  // scene as the button.
  static void Button(GameObject& parent, std::string name, Component& target, std::string method) {
    auto& button = Panel(parent, std::move(name), true).AddComponent<ui::Button>();
    button.onClick.push_back({&target, std::move(method), Value()});
  }

  void BuildBoot(Scene& s) {
    auto& boot = s.CreateObject("Boot").AddComponent<loading>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& list = Panel(canvas, "Titles", true);
    // Titles start hidden, so one that is visible later was picked by the component under test.
    for (int i = 0; i < titles; ++i)
      boot.titleObj.emplace_back(&Panel(list, "Title " + std::to_string(i), false));
    boot.ldn.emplace_back(&Panel(canvas, "Loading", false));
    // Starts shown, so that a test can see it being switched off.
    boot.tts = &Panel(canvas, "TTS", true);
  }

  void BuildCharacter(Scene& s) {
    auto& screen = s.CreateObject("Character").AddComponent<selectChar>();
    GameObject& models = s.CreateObject("Drivers");
    // List order is the driver index. All models start active, so the screen itself has to hide
    // those not chosen.
    for (int i = 0; i < kDrivers; ++i)
      screen.chr.emplace_back(&models.CreateChild("Driver " + std::to_string(i)));
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    screen.namebox = &Panel(canvas, "Name", true).AddComponent<ui::InputField>();
    screen.drivertext = &Panel(canvas, "DriverText", true).AddComponent<ui::Text>();
    // A marker text that is none of the driver captions: a test can tell that the screen replaced
    // it.
    screen.drivertext->text = "authored";
    Button(canvas, "Right", screen, "right");
    Button(canvas, "Left", screen, "left");
    Button(canvas, "Continue", screen, "Continue");
  }

  void BuildTutorial(Scene& s) {
    auto& tutorial = s.CreateObject("Tutorial").AddComponent<TutorialController>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& talk = Panel(canvas, "TalkPanel", true);
    tutorial.talkPanel = &talk;
    for (int i = 0; i < kLines; ++i) {
      GameObject& line = Panel(talk, "Line " + std::to_string(i), true);
      auto& text = line.AddComponent<ui::Text>();
      text.text = "line " + std::to_string(i);
      line.AddComponent<Animation>();
      line.AddComponent<AudioSource>().clip = "voice " + std::to_string(i);
      // The controller is given only the text. The animation and the voice clip sit on the same
      // object, where they can be reached from it.
      tutorial.dialog.emplace_back(&text);
    }
    Button(talk, "Next", tutorial, "NextDialog");
    GameObject& figures = s.CreateObject("Figures");
    for (int i = 0; i < 3; ++i)
      tutorial.character.emplace_back(&figures.CreateChild("Figure " + std::to_string(i)));
    tutorial.character[1]->SetActive(false);
    tutorial.dwell = &Panel(canvas, "Dwell", false);
    GameObject& info = Panel(canvas, "InfoPanel", false);
    tutorial.infoPanel = &info;
    // Each word serves twice, as the button's name in the path and as the method it calls.
    for (const char* scheme :
         {"CheckTouchScreen", "CheckGyro", "CheckSteeringWheel", "CheckJoystick", "StartTutorial"})
      Button(info, scheme, tutorial, scheme);
    GameObject& r = s.CreateObject("RCanvas");
    // The object stays active and only its canvas component is off, unlike the panels, which are
    // hidden as whole objects.
    r.AddComponent<ui::Canvas>().SetEnabled(false);
    tutorial.rCanvas = &r;
    GameObject& infoButton = Panel(canvas, "InfoButton", false);
    tutorial.infoButton = &infoButton;
    Button(infoButton, "Open", tutorial, "infoPanelGameOpen");
    GameObject& game = Panel(canvas, "InfoPanelGame", false);
    tutorial.infoPanelGame = &game;
    Button(game, "Close", tutorial, "infoPanelGameClose");
    Button(game, "Menu", tutorial, "GoToMenu");
    GameObject& touch = Panel(canvas, "TouchInfo", false);
    tutorial.touchInfoCanvas = &touch;
    Button(touch, "Close", tutorial, "touchInfoClose");

    GameObject& practice = s.CreateObject("Practice");
    GameObject& track = practice.CreateChild("Track");
    track.SetActive(false);
    GameObject& car = practice.CreateChild("PlayerCar");
    car.AddComponent<kit::Vehicle>();
    car.AddComponent<BoxCollider>();
    // The ground the practice car stands on.
    GameObject& ground = practice.CreateChild("Ground");
    // The ground box is 1 high, so its centre lies 0.5 below its top. With a rest height of 0.4
    // the centre is at -0.9 and the top at -0.4, just where a car at height 0 rests. The vehicle
    // must be added before this line.
    ground.transform().localPosition = {0.f, -car.GetComponent<kit::Vehicle>()->RestHeight() - 0.5f,
                                        0.f};
    ground.AddComponent<BoxCollider>().size = {1000.f, 1.f, 1000.f};
    car.AddComponent<kit::PlayerDriver>().SetEnabled(false);
    auto& collector = car.AddComponent<tutorialCar>();
    collector.aud = &car.AddComponent<AudioSource>();
    car.SetActive(false);
    // Track and car, both inactive until now, are handed over together as one list.
    tutorial.ttstart = {&track, &car};
    GameObject& finish = Panel(canvas, "FinPanel", false);
    collector.finPanel = &finish;
    collector.pcar = &car;
    GameObject& rivals = practice.CreateChild("Rivals");
    for (int i = 0; i < 2; ++i) {
      GameObject& rival = rivals.CreateChild("Rival " + std::to_string(i));
      // Only the driver component is off. The rival cars themselves stay active in the scene.
      rival.AddComponent<kit::AiDriver>().SetEnabled(false);
      tutorial.aicars.emplace_back(&rival);
    }
    GameObject& boxes = practice.CreateChild("Boxes");
    for (int i = 0; i < kBoxes; ++i) boxes.CreateChild("Box " + std::to_string(i)).SetTag("ttBox");
    // Has no tag, so that something other than a tagged box stands among the practice objects.
    practice.CreateChild("Cone");
  }
};

}  // namespace tdk::test::firstrun
