/*
 * Builds three scenes in code: objects are created, components added, then references and click
 * handlers are bound to the controllers by field and method name. Each builder makes its
 * controller component first, so every panel or button can be handed to it as soon as it exists.
 * What must start closed is built whole and then deactivated, and the controller keeps a reference
 * to it. In the tutorial the panels come before the cars, because the box collector on the
 * player's car needs the finish panel.
 */
#include "content/first_run_scenes.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/assembly.h"
#include "content/road.h"
#include "content/track.h"
#include "menu/TutorialController.h"
#include "menu/loading.h"
#include "menu/selectChar.h"
#include "menu/tutorialCar.h"
#include "platform/engine/animation.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/kit/kit.h"
#include "services/AnalyticsController.h"
#include "state/tags.h"

namespace tdk {

namespace {

// The garage and the menu build four driver models as well, so an index picked here has a model
// there; change the three together.
constexpr int kDrivers = 4;
constexpr int kTitles = 3;
// The start places below know two lanes, one for rival 0 and one for the rest, so a third rival
// would start inside the second.
constexpr int kPracticeRivals = 2;

GameObject& Canvas(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);
  return canvas;
}

// Returns the object so that it can be hidden in the same expression that hands it to a field or a
// list.
GameObject& Hidden(GameObject& o) {
  o.SetActive(false);
  return o;
}

// The name's colours on the boot screen's titles.
constexpr Color kTitleColours[] = {{255, 196, 40, 255}, {250, 250, 250, 255}, {255, 90, 60, 255}};

// The lines of the tutorial's dialogue; line 1 shows the player's name over its greeting.
constexpr const char* kDialogue[TutorialController::kLines] = {
    "Hey rookie! Welcome to Torque Duke.",           "",
    "The city streets are your race track now.",     "Win races to earn dollars and experience.",
    "Level up to open new cities around the world.", "First, pick how you want to steer.",
};

// A car of the practice run: body, motion and a driver that waits for the run to start.
GameObject& PracticeCar(GameObject& parent, const std::string& name, Vec3 at, Quat facing,
                        float topSpeed) {
  // The caller still has to add the driver and disable it; nothing added here steers the car.
  GameObject& car = parent.CreateChild(name);
  car.transform().localPosition = at;
  car.transform().localRotation = facing;
  car.AddComponent<Rigidbody>().mass = 1200.f;
  car.AddComponent<BoxCollider>().size = {2.f, 1.5f, 4.4f};
  car.AddComponent<kit::Vehicle>().topSpeed = topSpeed;
  return car;
}

}  // namespace

// The titles and the loading line start hidden while `TTS` starts shown; `loading` gets all of
// them by field name.
void BuildBootScene(Scene& scene) {
  GameObject& boot = scene.CreateObject("Boot");
  auto& component = boot.AddComponent<loading>();
  GameObject& canvas = Canvas(scene);
  GameObject& titles = UiChild(canvas, "Titles", {0.f, 200.f}, {720.f, 400.f});
  std::vector<GameObject*> titleImages;
  for (int i = 0; i < kTitles; ++i) {
    // All titles sit at the same spot, so two active at once would be drawn over each other.
    GameObject& title = UiChild(titles, "Title " + std::to_string(i), {0.f, 0.f}, {640.f, 320.f});
    auto& picture = title.AddComponent<ui::Image>();
    picture.sprite = "title-" + std::to_string(i);
    picture.color = {255, 255, 255, 0};  // the name is the picture, over the city at dusk
    ui::Text& name = UiText(title, "Name", {0.f, 40.f}, "TORQUE DUKE");
    name.fontSize = 120;
    name.color = kTitleColours[i % std::size(kTitleColours)];
    // The underline takes the next colour of the table and wraps round: title 2 has entry 2 for
    // its name and entry (2 + 1) % 3 = 0 for its line.
    UiChild(title, "Underline", {0.f, -130.f}, {420.f, 14.f}).AddComponent<ui::Image>().color =
        kTitleColours[(i + 1) % std::size(kTitleColours)];
    titleImages.push_back(&Hidden(title));
  }
  Assign(component, "titleObj", ObjectList(titleImages));
  GameObject& indicator = UiChild(canvas, "Loading", {0.f, -400.f}, {400.f, 60.f});
  UiText(indicator, "Text", {0.f, 0.f}, "LOADING...");
  // The field takes a list, so the single indicator is wrapped in one.
  Assign(component, "ldn", ObjectList({&Hidden(indicator)}));
  GameObject& tap = UiChild(canvas, "TTS", {0.f, -400.f}, {400.f, 60.f});
  UiText(tap, "Text", {0.f, 0.f}, "TORQUE DUKE");
  Assign(component, "tts", Value(&tap));
  scene.CreateObject("Analytics").AddComponent<AnalyticsController>();
}

void BuildCharacterScene(Scene& scene) {
  GameObject& root = scene.CreateObject("Character");
  auto& screen = root.AddComponent<selectChar>();
  GameObject& drivers = scene.CreateObject("Drivers");
  std::vector<GameObject*> models;
  for (int i = 0; i < kDrivers; ++i) {
    GameObject& model = drivers.CreateChild("Driver " + std::to_string(i));
    models.push_back(&Hidden(model));
  }
  ShowDrivers(models);
  Assign(screen, "chr", ObjectList(models));
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(tags::MainCamera);
  camera.transform().localPosition = {0.f, 1.6f, -5.f};
  camera.AddComponent<Camera>();

  GameObject& canvas = Canvas(scene);
  UiText(canvas, "Title", {0.f, 560.f}, "CHOOSE YOUR DRIVER");
  Assign(screen, "drivertext", Value(&UiText(canvas, "DriverText", {0.f, 440.f}, "").gameObject()));
  // `side` is the horizontal anchor and also picks the handler: 0 is the left edge with "left" and
  // an inset of 20, 1 the right edge with "right" and an inset of -20.
  for (const auto& [arrow, side] : {std::pair{"Left", 0.f}, std::pair{"Right", 1.f}}) {
    GameObject& o =
        UiButton(canvas, arrow, {}, screen, side == 0.f ? "left" : "right").gameObject();
    o.GetComponent<ui::RectTransform>()->sizeDelta = {120.f, 120.f};
    Pin(o, {side, 0.5f}, {side == 0.f ? 20.f : -20.f, 0.f});
  }
  GameObject& nameObject = UiChild(canvas, "Name", {0.f, -380.f}, {500.f, 80.f});
  nameObject.AddComponent<ui::Image>();  // what a tap to type meets
  auto& name = nameObject.AddComponent<ui::InputField>();
  // The menu's name box has the same limit; keep them equal, so that a name typed here also fits
  // there.
  name.characterLimit = 16;
  Assign(screen, "namebox", Value(&name.gameObject()));
  UiButton(canvas, "Continue", {0.f, -520.f}, screen, "Continue");
}

void BuildTutorialScene(Scene& scene) {
  Log& log = scene.GetEngine().log();
  GameObject& root = scene.CreateObject("Tutorial");
  auto& tutorial = root.AddComponent<TutorialController>();
  GameObject& canvas = Canvas(scene);

  // The dialogue: its lines, the figures who speak them and the hint on the second step.
  GameObject& talk = UiChild(canvas, "TalkPanel", {0.f, -380.f}, {680.f, 400.f});
  talk.AddComponent<ui::Image>();
  std::vector<GameObject*> lines;
  for (int i = 0; i < TutorialController::kLines; ++i) {
    ui::Text& line = UiText(talk, "Line " + std::to_string(i), {0.f, 60.f}, kDialogue[i]);
    if (i == 1) UiText(line.gameObject(), "Greeting", {0.f, -60.f}, "Ready to own these streets?");
    auto& animation = line.gameObject().AddComponent<Animation>();
    animation.clip = "dialog-pop";
    animation.length = 0.4f;
    // The clip is named by the line's index, so reordering the dialogue means renaming its
    // recordings too.
    line.gameObject().AddComponent<AudioSource>().clip = "voice-" + std::to_string(i);
    lines.push_back(&Hidden(line.gameObject()));
  }
  Assign(tutorial, "dialog", ObjectList(lines));
  Assign(tutorial, "talkPanel", Value(&talk));
  UiButton(talk, "Next", {220.f, -140.f}, tutorial, "NextDialog");
  GameObject& figures = scene.CreateObject("Figures");
  std::vector<GameObject*> people;
  for (int i = 0; i < 3; ++i) {
    GameObject& figure = figures.CreateChild("Figure " + std::to_string(i));
    if (i == 1) figure.SetActive(false);  // the second speaker steps in at line 4
    people.push_back(&figure);
  }
  Assign(tutorial, "character", ObjectList(people));
  // The hint hangs on the canvas and not on the talk panel: at y -120 it lies just above the
  // panel's top edge, which is at -380 + 200 = -180.
  GameObject& dwell = UiChild(canvas, "Dwell", {220.f, -120.f}, {200.f, 60.f});
  Stretch(UiText(dwell, "Text", {0.f, 0.f}, "TAP TO GO ON").gameObject());
  Assign(tutorial, "dwell", Value(&Hidden(dwell)));

  // The control choice after the dialogue.
  GameObject& info = UiChild(canvas, "InfoPanel", {0.f, 0.f}, {680.f, 800.f});
  info.AddComponent<ui::Image>();
  UiText(info, "Text", {0.f, 300.f}, "How do you want to steer?");
  // Each string is both the button's name and the controller method it calls, so it must match a
  // method name exactly.
  const char* schemes[] = {"CheckTouchScreen", "CheckGyro", "CheckSteeringWheel", "CheckJoystick"};
  // Two columns, with the integer division i / 2 giving the row: button 3 lands at x 170, y 140 -
  // 130 * 1 = 10.
  for (int i = 0; i < 4; ++i)
    UiButton(info, schemes[i], {i % 2 == 0 ? -170.f : 170.f, 140.f - 130.f * (i / 2)}, tutorial,
             schemes[i]);
  ui::Button& start = UiButton(info, "StartTutorial", {0.f, -260.f}, tutorial, "StartTutorial");
  // The same click that calls StartTutorial also closes the panel the button sits on.
  ClickShows(start, info, false);
  Assign(tutorial, "infoPanel", Value(&Hidden(info)));
  GameObject& driving = scene.CreateObject("RCanvas");
  driving.SetLayer(GameObject::kUiLayer);
  // Only the canvas component is switched off and the object stays active, so showing it means
  // enabling the component, not activating the object.
  ScreenCanvas(driving).SetEnabled(false);
  // The practice car has no gas pedal: the keys say how to drive it.
  GameObject& keys = UiChild(driving, "KeysHint", {0.f, -520.f}, {660.f, 80.f});
  auto& shade = keys.AddComponent<ui::Image>();
  shade.color = {0, 0, 0, 120};
  shade.raycastTarget = false;
  SizedText(keys, "Text", {0.f, 0.f}, {640.f, 70.f}, 26, "↑ gas, ← → steer, ↓ brake and reverse");
  Assign(tutorial, "rCanvas", Value(&driving));

  // The practice run's panels.
  GameObject& infoButton = UiChild(canvas, "InfoButton", {300.f, 580.f}, {90.f, 90.f});
  Pin(infoButton, {1.f, 1.f}, {-20.f, -20.f});
  infoButton.AddComponent<ui::Image>();
  auto& open = infoButton.AddComponent<ui::Button>();
  // This button is put together by hand, without the label UiButton would add, so its click
  // handler is set here directly.
  open.onClick = {{&tutorial, "infoPanelGameOpen", Value()}};
  Assign(tutorial, "infoButton", Value(&Hidden(infoButton)));
  GameObject& paused = UiChild(canvas, "InfoPanelGame", {0.f, 0.f}, {640.f, 600.f});
  paused.AddComponent<ui::Image>();
  // The words say eight, while the number of boxes built comes from tutorialCar::kBoxes; change
  // both together.
  UiText(paused, "Text", {0.f, 180.f}, "Collect all eight boxes to finish the practice.");
  UiButton(paused, "Close", {-150.f, -180.f}, tutorial, "infoPanelGameClose");
  UiButton(paused, "Menu", {150.f, -180.f}, tutorial, "GoToMenu");
  Assign(tutorial, "infoPanelGame", Value(&Hidden(paused)));
  GameObject& touch = UiChild(canvas, "TouchInfo", {0.f, 0.f}, {640.f, 500.f});
  touch.AddComponent<ui::Image>();
  // The practice car has no pedal on screen: its gas is the up key.
  UiText(touch, "Text", {0.f, 120.f}, "Hold ↑ to speed up, let go to slow down.");
  UiButton(touch, "Close", {0.f, -160.f}, tutorial, "touchInfoClose");
  Assign(tutorial, "touchInfoCanvas", Value(&Hidden(touch)));
  GameObject& finish = UiChild(canvas, "FinPanel", {0.f, 0.f}, {640.f, 500.f});
  finish.AddComponent<ui::Image>();
  UiText(finish, "Text", {0.f, 120.f}, "Practice complete! The city is waiting.");
  UiButton(finish, "Menu", {0.f, -160.f}, tutorial, "GoToMenu");
  // The tutorial controller does not get this panel; the box collector on the player's car
  // receives it below as `finPanel`.
  Hidden(finish);

  // The practice track: a small loop with the eight boxes on it, the player's car and rivals.
  GameObject& practice = scene.CreateObject("Practice");
  const auto track = LoadTrack(TrackFolder() / "practice.json", log);
  // Without a track the scene keeps its panels and an empty `Practice` object; the cars, the
  // camera and the controller's `aicars` and `ttstart` are left out.
  if (!track) return;
  GameObject& paved = BuildRoad(scene, *track);
  GameObject& road = practice.CreateChild("Track");
  // The same name is registered with the kit as its route container, so the kit's lookups and this
  // route agree.
  GameObject& route = road.CreateChild(std::string(paths::waypoints));
  for (std::size_t i = 0; i < track->points.size(); ++i) {
    GameObject& w = route.CreateChild("Waypoint " + std::to_string(i));
    w.transform().localPosition = track->points[i];
    w.transform().localRotation = Facing(track->Heading(i));
  }
  GameObject& boxes = road.CreateChild("Boxes");
  // With 40 points and eight boxes they stand at points 1, 6, 11 and so on up to 36: the division
  // spaces them and the added 1 skips the start. The last index stays inside the list only if the
  // track has more points than there are boxes.
  for (int i = 0; i < tutorialCar::kBoxes; ++i) {
    // Spread round the loop, none on the start.
    const std::size_t at =
        1 + static_cast<std::size_t>(i) * track->points.size() / tutorialCar::kBoxes;
    GameObject& box = boxes.CreateChild("Box " + std::to_string(i));
    box.SetTag(tags::ttBox);
    box.transform().localPosition = track->points[at] + Vec3{0.f, 1.f, 0.f};
    auto& volume = box.AddComponent<BoxCollider>();
    // As wide as the road, so a car meets the box wherever it drives; the rotation set below turns
    // the width across the heading. Being a trigger, the volume reports the car without stopping
    // it.
    volume.size = {track->width, 3.f, 3.f};
    volume.isTrigger = true;
    box.transform().localRotation = Facing(track->Heading(at));
    Show(box, VisualShape::Crate);
  }
  const Vec3 heading = track->Heading(0);
  const Quat facing = Facing(heading);
  // Up crossed with the heading points to the right: a heading of {0, 0, 1} gives {1, 0, 0}.
  const Vec3 side = Cross({0.f, 1.f, 0.f}, heading);
  // The player starts 6 units before the first point and the rivals 14, so they wait 8 behind;
  // with bodies 4.4 long that leaves 3.6 between them.
  GameObject& car =
      PracticeCar(practice, "PlayerCar", track->points[0] - heading * 6.f, facing, 24.f);
  car.SetTag(tags::PlayerCar);
  ShowCar(car, BodyStyle::Small, kFactoryPaint);
  SeatCarsOn(paved, car);
  auto& player = car.AddComponent<kit::PlayerDriver>();
  // Headless play drives the practice run itself, as it does the races.
  const auto* drive = scene.GetEngine().Service<kit::DriveSettings>();
  // If no drive settings are registered the autopilot stays off and the player drives.
  Assign(player, "autopilot", Value(drive != nullptr && drive->autopilot));
  // A little faster than the rivals' 11 and 13, and well below the car's top speed of 24.
  Assign(player, "cruiseSpeed", Value(14.f));
  Assign(player, "waypoints", Value(&route));
  // The driver has its own switch besides the car's: starting the run takes both activating the
  // car and enabling this component.
  player.SetEnabled(false);
  auto& collector = car.AddComponent<tutorialCar>();
  auto& pickup = car.AddComponent<AudioSource>();
  pickup.clip = "box";
  // The cast makes the Value from a plain Component pointer instead of the audio source's own
  // type.
  Assign(collector, "aud", Value(static_cast<Component*>(&pickup)));
  Assign(collector, "finPanel", Value(&finish));
  Assign(collector, "pcar", Value(&car));
  GameObject& rivals = practice.CreateChild("Rivals");
  std::vector<GameObject*> rivalCars;
  for (int i = 0; i < kPracticeRivals; ++i) {
    // Rival 0 goes 3 units to the left and rival 1 as far to the right; their bodies are 2 wide,
    // so 4 units stay free between them.
    const float lane = i == 0 ? -1.f : 1.f;
    GameObject& rival =
        PracticeCar(rivals, "Rival " + std::to_string(i),
                    track->points[0] - heading * 14.f + side * (3.f * lane), facing, 18.f);
    auto& driver = rival.AddComponent<kit::AiDriver>();
    driver.cruiseSpeed = 11.f + 2.f * static_cast<float>(i);
    driver.loop = true;
    driver.waypoints = &route;
    driver.SetEnabled(false);
    ShowCar(rival, i == 0 ? BodyStyle::Saloon : BodyStyle::Sports,
            i == 0 ? Color{30, 80, 200, 255} : Color{240, 190, 20, 255});
    rivalCars.push_back(&rival);
  }
  Assign(tutorial, "aicars", ObjectList(rivalCars));
  // The track and the player's car start hidden and are handed over together. The rivals are not
  // in this list: they stay active with their drivers disabled and are reached through `aicars`.
  Assign(tutorial, "ttstart", ObjectList({&Hidden(road), &Hidden(car)}));

  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(tags::MainCamera);
  camera.transform().localPosition = {0.f, 12.f, -14.f};
  camera.AddComponent<Camera>();
  camera.AddComponent<kit::ChaseCamera>();
}

}  // namespace tdk
