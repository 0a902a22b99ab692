/*
 * Assembles a playable race from a track file and the tuning file: road, checkpoints, grid, cars,
 * camera, interface and the components that run the race. The order of steps follows the
 * references: the clock is made with the finish line, for example, and gets its controllers once
 * they exist. Parts are tied together by values assigned under field names, by tags, and by method
 * names on buttons, none of which the compiler checks against the receiving class. Panels for
 * later moments are built up front and hidden. The driving canvas, pause menu and countdown take
 * what they need as arguments, so they don't rely on the race scene's own objects.
 */
#include "content/race_scene.h"

#include <algorithm>
#include <cmath>

#include "content/assembly.h"
#include "content/car_catalogue.h"
#include "content/dashboard.h"
#include "content/driving_controls.h"
#include "content/road.h"
#include "content/track.h"
#include "content/track_props.h"
#include "economy/AdsInterstitial.h"
#include "menu/OutOfFuel.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/post_process_volume.h"
#include "platform/kit/kit.h"
#include "race/CamFollow.h"
#include "race/Checkpoints.h"
#include "race/CountdownDisplay.h"
#include "race/GameController.h"
#include "race/KeysHint.h"
#include "race/Leaderboard.h"
#include "race/LevelController.h"
#include "race/Minimap.h"
#include "race/NNCar.h"
#include "race/NameCanvas.h"
#include "race/RaceClock.h"
#include "race/RaceHud.h"
#include "race/RacerPanelController.h"
#include "race/ResultPanel.h"
#include "race/carController.h"
#include "race/firstCamAnim.h"
#include "race/gasClick.h"
#include "race/leaderboardFinishUI.h"
#include "state/map_table.h"
#include "state/tags.h"

namespace tdk {

namespace {

// The rivals' paints, one after another down the pool.
constexpr Color kRivalPaints[] = {{30, 80, 200, 255},   {240, 190, 20, 255}, {30, 150, 70, 255},
                                  {235, 235, 240, 255}, {130, 50, 180, 255}, {245, 120, 20, 255},
                                  {30, 30, 36, 255},    {40, 170, 200, 255}};
// Counts the styles from the last enumerator, which holds only while Super stays last and the
// values run from 0 without gaps.
constexpr int kBodyStyles = static_cast<int>(BodyStyle::Super) + 1;

// Car and AI tuning lives in content/data/tuning.json.
// Metres along the racing line of the first dollar pickup, between pickups, and of the plane.
constexpr float kFirstPickup = 100.f, kPickupSpacing = 150.f, kPlaneAt = 250.f;
// The countdown's camera: metres behind and above the player's grid slot, degrees down.
constexpr float kRigBehind = 18.f, kRigHeight = 11.f, kRigPitch = 16.f;

// The initial values are the built-in tuning. A missing file leaves all of them in force, and a
// missing key leaves just its own, so a new field needs a sensible default here as well as a read
// call in LoadTuning.
struct Tuning {
  float aiCruiseBase = 16.f;
  float aiCruisePerPoolIndex = 0.25f;
  float aiCornerMarginBase = 0.7f;
  float aiCornerMarginPerPoolIndex = 0.004f;
  float aiTopSpeedMargin = 6.f;
  float playerTopSpeedBase = 30.f;
  float playerTopSpeedPerCar = 0.3f;
  float autopilotCornerMargin = 0.9f;
  int poolSize = 49;
  int catalogueSize = 41;
};

// Nothing is cached: each call reads the file again. BuildRaceScene and BuildDrivingCanvas both
// load it, and so work from the same numbers as long as the file doesn't change in between.
Tuning LoadTuning(Log& log) {
  Tuning t;
  const auto json = ReadJsonFile(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "tuning.json");
  if (!json || !json->is_object()) {
    log.Error("content/data/tuning.json is missing or not an object; using built-in tuning");
    return t;
  }
  // The field's present value is passed as the fallback, so an absent key changes nothing. The
  // generic parameter lets one lambda serve the float and the int fields.
  auto read = [&](const char* key, auto& field) { field = json->value(key, field); };
  read("aiCruiseBase", t.aiCruiseBase);
  read("aiCruisePerPoolIndex", t.aiCruisePerPoolIndex);
  read("aiCornerMarginBase", t.aiCornerMarginBase);
  read("aiCornerMarginPerPoolIndex", t.aiCornerMarginPerPoolIndex);
  read("aiTopSpeedMargin", t.aiTopSpeedMargin);
  read("playerTopSpeedBase", t.playerTopSpeedBase);
  read("playerTopSpeedPerCar", t.playerTopSpeedPerCar);
  read("autopilotCornerMargin", t.autopilotCornerMargin);
  read("poolSize", t.poolSize);
  read("catalogueSize", t.catalogueSize);
  return t;
}

// Both values are local to the parent. Callers that pass track positions for child objects, such
// as waypoints and pickups, rely on the parent staying at the origin without rotation.
GameObject& Place(GameObject& o, Vec3 position, Quat rotation) {
  o.transform().localPosition = position;
  o.transform().localRotation = rotation;
  return o;
}

GameObject& TriggerBox(GameObject& o, Vec3 size) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = true;
  return o;
}

// The parts every car carries: body, motion, drivers, progress, name board. Drivers and
// progress start switched off; the race start switches on those of the racing copies, and
// the player's copy keeps only its own driver.
GameObject& Car(GameObject& parent, const std::string& name, float topSpeed, const kit::Pace& pace,
                bool rival, bool circuit) {
  GameObject& car = parent.CreateChild(name);
  car.AddComponent<Rigidbody>().mass = 1200.f;
  car.AddComponent<BoxCollider>().size = {2.f, 1.5f, 4.4f};
  auto& vehicle = car.AddComponent<kit::Vehicle>();
  vehicle.topSpeed = topSpeed;
  auto& driver = car.AddComponent<kit::AiDriver>();
  driver.cruiseSpeed = pace.cruiseSpeed;
  driver.cornerMargin = pace.cornerMargin;
  driver.roadWidth = pace.roadWidth;
  driver.loop = circuit;  // past the finish of a point-to-point track, rivals pull up
  // Switches off the AI driver alone. The PlayerDriver that a player's car gets below is left as
  // it was created.
  driver.SetEnabled(false);
  // A player's car carries both drivers, set to the same pace, so either can take the wheel with
  // the same limits. Rivals have no PlayerDriver.
  if (!rival) {
    auto& player = car.AddComponent<kit::PlayerDriver>();
    player.cruiseSpeed = pace.cruiseSpeed;
    player.cornerMargin = pace.cornerMargin;
    player.roadWidth = pace.roadWidth;
    player.loop = circuit;
  }
  GameObject& board = car.CreateChild("NameBoard");
  board.transform().localPosition = {0.f, 2.5f, 0.f};
  board.AddComponent<ui::Text>();
  GameObject& hidden = car.CreateChild("Fns");
  auto& nameCanvas = car.AddComponent<NameCanvas>();
  Assign(nameCanvas, "cnv", Value(&board));
  Assign(nameCanvas, "fns", Value(&hidden));
  board.SetActive(false);
  auto& progress = car.AddComponent<NNCar>();
  Assign(progress, "tmpro", Value(&board));
  // Progress is on from the start for a player's car and off for a rival template.
  progress.SetEnabled(!rival);
  return car;
}

// A result panel: the outcome as its title, the place and the prize side by side, then the
// finishing order; the caller adds the prize's text and the buttons.
GameObject& ResultPanelOf(GameObject& canvas, std::string name, std::string outcome,
                          Leaderboard& standings, RaceClock& clock) {
  GameObject& panel = UiChild(canvas, std::move(name), {0.f, 0.f}, {660.f, 1000.f});
  panel.AddComponent<ui::Image>();
  auto& result = panel.AddComponent<ResultPanel>();
  // The title starts empty because the outcome isn't written here: it goes to ResultPanel as
  // "outcomeKey" further down.
  ui::Text& title = SizedText(panel, "Title", {0.f, 430.f}, {620.f, 100.f}, 72, "");
  title.color = {255, 214, 64, 255};
  // The captions are words of the language tables, localized with the scene.
  SizedText(panel, "PlaceCaption", {-150.f, 345.f}, {300.f, 40.f}, 24, "PLACE");
  SizedText(panel, "PrizeCaption", {150.f, 345.f}, {300.f, 40.f}, 24, "PRIZE");
  ui::Text& place = SizedText(panel, "Place", {-150.f, 290.f}, {300.f, 80.f}, 56, "");
  SizedText(panel, "OrderCaption", {0.f, 160.f}, {300.f, 40.f}, 24, "FINISHING ORDER");
  // Order and Times fill the same rectangle at the same font size, one flush left and the other
  // flush right, so their lines sit side by side like two columns of a table. Moving or resizing
  // one means doing the same to the other.
  ui::Text& order = SizedText(panel, "Order", {0.f, -20.f}, {520.f, 320.f}, 28, "");
  order.alignment = ui::TextAnchor::UpperLeft;
  ui::Text& times = SizedText(panel, "Times", {0.f, -20.f}, {520.f, 320.f}, 28, "");
  times.alignment = ui::TextAnchor::UpperRight;
  Assign(result, "outcomeKey", Value(std::move(outcome)));
  Assign(result, "standings", Value(static_cast<Component*>(&standings)));
  Assign(result, "clock", Value(static_cast<Component*>(&clock)));
  Assign(result, "title", Value(&title.gameObject()));
  Assign(result, "placeText", Value(&place.gameObject()));
  Assign(result, "order", Value(&order.gameObject()));
  Assign(result, "times", Value(&times.gameObject()));
  return panel;
}

// The track from above, as a chain of dots, with a dot for each car over it.
void BuildMinimap(GameObject& hud, const Track& track) {
  constexpr float kSide = 190.f, kMargin = 14.f;
  // Matches the six rival spawn points of BuildRaceScene; a larger grid needs more dots here.
  constexpr int kMaxRivals = 6;
  GameObject& map = UiChild(hud, "Minimap", {255.f, 400.f}, {kSide, kSide});
  AnchorAt(map, {1.f, 1.f});
  auto& back = map.AddComponent<ui::Image>();
  back.color = {0, 0, 0, 110};
  back.raycastTarget = false;
  // The map's y is the world's z, and height is dropped. The bounds start from the first track
  // point, not from zero, so a track far from the origin isn't shrunk by having the origin drawn
  // into its bounds.
  Vec2 low{track.points[0].x, track.points[0].z}, high = low;
  for (const Vec3& p : track.points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.z)};
  }
  auto& minimap = map.AddComponent<Minimap>();
  // The longer side sets the scale for both axes, which keeps the track's shape, and the floor of
  // 1 avoids dividing by zero if the points coincide. A track 810 m by 400 m gets (190 - 28) / 810
  // = 0.2 units per metre and is drawn 162 by 80, inside the margins.
  const float extent = std::max({high.x - low.x, high.y - low.y, 1.f});
  minimap.worldCenter = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
  minimap.unitsPerMetre = (kSide - 2.f * kMargin) / extent;
  // A dot every few units of the map draws the road as a line.
  const float length = track.Length();
  // Aims at a dot every 5 units of the map. A 3000 m track at 0.2 units per metre is 600 units
  // long and gets 120 dots, 25 m apart; at 9 units across, neighbouring dots overlap into a line.
  // The lower limit keeps a tiny track visible, and the upper one caps the number of objects.
  const int dots = std::clamp(static_cast<int>(length * minimap.unitsPerMetre / 5.f), 8, 240);
  GameObject& road = UiChild(map, "Road", {0.f, 0.f}, {kSide, kSide});
  for (int i = 0; i < dots; ++i) {
    // Dividing by the number of dots stops one step short of the full length, so on a circuit the
    // last dot doesn't fall on the first. A distance without a pose is left out of the line.
    const auto pose = track.At(length * static_cast<float>(i) / static_cast<float>(dots));
    if (!pose) continue;
    UiIcon(road, "Dot " + std::to_string(i), minimap.MapPoint(pose->position), 9.f, "circle",
           {200, 205, 215, 200});
  }
  std::vector<GameObject*> rivals;
  for (int i = 0; i < kMaxRivals; ++i) {
    GameObject& dot =
        UiIcon(map, "Rival " + std::to_string(i), {0.f, 0.f}, 16.f, "circle", {235, 70, 60, 255})
            .gameObject();
    dot.SetActive(false);
    rivals.push_back(&dot);
  }
  // The player's dot is larger, in its own colour, and over the rivals'.
  GameObject& player =
      UiIcon(map, "Player", {0.f, 0.f}, 22.f, "circle", {255, 214, 64, 255}).gameObject();
  player.SetActive(false);
  Assign(minimap, "playerDot",
         Value(static_cast<Component*>(player.GetComponent<ui::RectTransform>())));
  Assign(minimap, "rivalDots", ObjectList(rivals));
}

}  // namespace

// Goes through the same loader as the race, so a caller sees the count that BuildDrivingCanvas
// uses, including the built-in 41 when the file or the key is missing.
int CatalogueSize(Log& log) { return LoadTuning(log).catalogueSize; }

// The list is built on the first call and kept for the life of the program, so references to it
// and its entries stay valid.
const std::vector<RaceMap>& RaceMaps() {
  // In map-index order; the scene names come from the map table.
  static const std::vector<RaceMap> maps = [] {
    struct Authored {
      const char* trackFile;
      bool introAnimation;
      bool police;
    };
    // Rows are looked up by map index, so their order matters. Too many rows don't compile, but
    // raising kMapCount without adding a row would leave a null trackFile, which can't be turned
    // into a string.
    constexpr Authored authored[kMapCount] = {
        {"istanbul.json", false, true}, {"newyork.json", false, true},
        {"alberta.json", false, false}, {"nuuk.json", true, false},
        {"sahara.json", false, false},  {"salvador.json", true, false},
    };
    std::vector<RaceMap> out;
    for (const MapInfo& m : kMaps) {
      // The row is picked by the map's own index while the output follows kMaps, so the result is
      // in index order only if kMaps is. Each index must lie between 0 and kMapCount - 1.
      const Authored& a = authored[m.index];
      out.push_back({std::string(m.scene), a.trackFile, a.introAnimation, a.police});
    }
    return out;
  }();
  return maps;
}

GameObject& BuildDrivingCanvas(Scene& scene, GameObject& spawnPoint, bool circuit, float roadWidth,
                               std::vector<GameObject*>* playerCars) {
  const Tuning tuning = LoadTuning(scene.GetEngine().log());
  GameObject& vhk = scene.CreateObject(std::string(paths::drivingCanvas));
  vhk.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(vhk);
  GameObject& garage = vhk.CreateChild("Garage");
  std::vector<GameObject*> cars;
  const Value catalogue = CarCatalogue(scene.GetEngine().log());
  for (int i = 0; i < tuning.catalogueSize; ++i) {
    // With the built-in tuning car 0 tops out at 30, car 10 at 33 and car 40 at 42. The same
    // figure is passed as the cruising speed.
    const float top =
        tuning.playerTopSpeedBase + tuning.playerTopSpeedPerCar * static_cast<float>(i);
    // The autopilot drives the car as a good player would: flat out where the road allows.
    GameObject& car = Car(garage, "Car " + std::to_string(i), top,
                          {top, tuning.autopilotCornerMargin, roadWidth}, false, circuit);
    ShowCar(car, CatalogueBody(catalogue, static_cast<std::size_t>(i)), kFactoryPaint);
    car.CreateChild("Blip").SetTag(tags::BlipperCar);
    car.AddComponent<AudioSource>().clip = "dollar";
    car.AddComponent<carController>();
    cars.push_back(&car);
  }
  // Hiding the parent covers all the cars at once, and their own active flags stay untouched.
  garage.SetActive(false);
  auto& spawner = vhk.AddComponent<kit::CarSpawner>();
  // The cars were added in number order, so position i in the spawner is "Car i".
  spawner.vehicles.assign(cars.begin(), cars.end());
  spawner.spawnPoint = &spawnPoint;
  vhk.AddComponent<kit::ControlPanel>();
  vhk.AddComponent<kit::ReplayRecorder>();
  GameObject& controls = UiChild(vhk, "Controls", {0.f, 0.f}, {720.f, 1280.f});
  ScreenLayer(controls);
  GameObject& gas =
      Pedal(controls, "Gas", {275.f, -470.f}, {140.f, 230.f}, "keyboard_double_arrow_up");
  gas.SetTag(tags::gasClick);
  gas.AddComponent<gasClick>();
  AnchorAt(gas, {1.f, 0.f});  // under the right thumb, on any screen
  GameObject& handbrake =
      Pedal(controls, "Handbrake", {200.f, -270.f}, {110.f, 110.f}, "local_parking");
  handbrake.SetTag(tags::handbrake);
  AnchorAt(handbrake, {1.f, 0.f});
  BuildDrivingControls(controls);
  BuildDashboard(vhk, controls);
  // The desktop's keys, through the first race; the gas pedal is held for the player.
  GameObject& keys = UiChild(controls, "KeysHint", {20.f, 160.f}, {620.f, 100.f});
  keys.AddComponent<ui::Image>().color = {0, 0, 0, 120};
  keys.GetComponent<ui::Image>()->raycastTarget = false;
  keys.AddComponent<KeysHint>();
  SizedText(keys, "Text", {0.f, 0.f}, {600.f, 90.f}, 23,
            "The gas stays down by itself.\n← → steer, ↓ brake and reverse, R back on the road, "
            "C camera, Esc pause");
  // Moving the list has to wait until here, after the spawner has copied the pointers. The cars
  // remain children of the garage, so the caller gets plain pointers and no ownership. Null means
  // the caller has no use for the list.
  if (playerCars != nullptr) *playerCars = std::move(cars);
  return vhk;
}

// `controller` has to answer to "Pause", "Continue" and "Menu", which are bound as text. The pause
// button sits on the canvas, not in the menu, because it must be there while the menu is hidden.
// Pause and Continue each carry two actions, the controller's method and the showing or hiding of
// the menu; Menu carries only the call.
GameObject& BuildPauseMenu(GameObject& canvas, Component& controller) {
  GameObject& pauseMenu = UiChild(canvas, "PauseMenu", {0.f, 0.f}, {600.f, 600.f});
  ui::Button& pause = UiButton(canvas, "Pause", {310.f, 590.f}, controller, "Pause");
  ShowAsIcon(pause, "pause", 88.f);
  AnchorAt(pause.gameObject(), {1.f, 1.f});
  ClickShows(pause, pauseMenu, true);
  ClickShows(UiButton(pauseMenu, "Continue", {0.f, 100.f}, controller, "Continue"), pauseMenu,
             false);
  UiButton(pauseMenu, "Menu", {0.f, -100.f}, controller, "Menu");
  pauseMenu.SetActive(false);
  return pauseMenu;
}

GameObject& BuildCountdown(GameObject& canvas, float seconds) {
  GameObject& countdown = UiChild(canvas, "Countdown", {0.f, 120.f}, {600.f, 400.f});
  // Created before the figure so that the figure is drawn over it. The offset of 6 right and 6
  // down makes it a drop shadow, so both texts need the same size and box.
  auto& shadow = SizedText(countdown, "Shadow", {6.f, -6.f}, {600.f, 400.f}, 150, "3");
  shadow.color = {0, 0, 0, 160};
  auto& figure = SizedText(countdown, "Text", {0.f, 0.f}, {600.f, 400.f}, 150, "3");
  figure.color = {255, 214, 64, 255};
  // The figures grow by their own size, not by what fits.
  shadow.resizeTextForBestFit = figure.resizeTextForBestFit = false;
  auto& counting = countdown.AddComponent<CountdownDisplay>();
  Assign(counting, "figure", Value(&figure.gameObject()));
  Assign(counting, "shadow", Value(&shadow.gameObject()));
  Assign(counting, "seconds", Value(seconds));
  // The beeps sound each time the countdown shows.
  auto& beeps = countdown.AddComponent<AudioSource>();
  beeps.clip = "countdown";
  beeps.playOnAwake = true;
  // Hidden last, once the texts are wired; showing the object is what starts the count.
  countdown.SetActive(false);
  return countdown;
}

void BuildRaceScene(Scene& scene, const RaceMap& map) {
  Log& log = scene.GetEngine().log();
  const Tuning tuning = LoadTuning(log);
  auto track = LoadTrack(TrackFolder() / map.trackFile, log);
  // Leaves before anything is created, so a track that fails to load leaves the scene as it was
  // handed in.
  if (!track) return;
  const Vec3 startHeading = track->Heading(0);
  const Quat startRotation = Facing(startHeading);
  // For a heading of (0, 0, 1) the cross product is (1, 0, 0), and the negation makes it (-1, 0,
  // 0), the right-hand side in a right-handed frame. Without the negation the two files of the
  // grid would swap sides.
  const Vec3 right = Cross({0.f, 1.f, 0.f}, startHeading) * -1.f;

  // The road, then the checkpoints in driving order and the finish or the lap line.
  GameObject& road = BuildRoad(scene, *track);
  GameObject& waypoints = scene.CreateObject(std::string(paths::waypoints));
  for (std::size_t i = 0; i < track->points.size(); ++i) {
    GameObject& w = waypoints.CreateChild("Waypoint " + std::to_string(i));
    w.SetTag(tags::Checkpoint);
    Place(w, track->points[i], Facing(track->Heading(i)));
    // The box reaches 3 m past the road on either side, so a car running wide still passes through
    // it: a 12 m road gets an 18 m box. The finish below uses the same size.
    TriggerBox(w, {track->width + 6.f, 8.f, 3.f});
  }
  waypoints.AddComponent<Checkpoints>();
  const TrackPose line = track->Finish();
  GameObject& finish =
      scene.CreateObject(std::string(track->circuit ? paths::lapLine : paths::finishLine));
  // One object serves both kinds of track; its name and tag tell a lap line from a finish. The
  // clock and the arch are the same for both.
  finish.SetTag(track->circuit ? tags::lapFinish : tags::Finish);
  Place(finish, line.position, Facing(line.heading));
  TriggerBox(finish, {track->width + 6.f, 8.f, 3.f});
  auto& clock = finish.AddComponent<RaceClock>();
  Visual& arch = Show(finish, VisualShape::Arch, VisualMaterial::Barrier);
  arch.size = {track->width + 2.f, 7.f, 1.f};
  arch.center = {0.f, 3.5f, 0.f};

  // Dollar pickups on the racing line, and an object that vanishes when driven into.
  GameObject& pickups = scene.CreateObject("Pickups");
  // Stops one spacing short of the track's end. On a 1000 m track the pickups stand at 100, 250,
  // 400, 550 and 700, since 850 is no longer below the limit; a track of 250 m or less gets none.
  for (float at = kFirstPickup; at < track->Length() - kPickupSpacing; at += kPickupSpacing) {
    const TrackPose spot = *track->At(at);
    GameObject& dollar = pickups.CreateChild("Dollar " + std::to_string(pickups.Children().size()));
    dollar.SetTag(tags::fxo_dollar);
    Place(dollar, spot.position, Quat{});
    TriggerBox(dollar, {3.f, 3.f, 3.f});
    Visual& coin = Show(dollar, VisualShape::Box, VisualMaterial::Glow, {60, 210, 90, 255});
    coin.size = {1.2f, 1.2f, 0.25f};
    coin.center = {0.f, 1.2f, 0.f};
  }
  GameObject& plane = scene.CreateObject("Plane");
  plane.SetTag(tags::PlaneDestroy);
  const TrackPose planeSpot = *track->At(kPlaneAt);
  Place(plane, planeSpot.position, Facing(planeSpot.heading));
  TriggerBox(plane, {track->width, 6.f, 2.f});

  // The grid behind the start line: six rivals in pairs, and the player between the last pair,
  // in the gap of their two files, with the pack ahead in view and a way through it.
  auto gridSlot = [&](int row, float side) {
    // Rows lie 8, 15 and 22 m behind the first track point, given a heading of unit length. The
    // sideways shift is 30 % of the road's width, so on a 12 m road the files run 3.6 m to either
    // side of the middle.
    const float back = 8.f + 7.f * static_cast<float>(row);
    return track->points[0] - startHeading * back + right * (side * track->width * 0.3f);
  };
  GameObject& spawns = scene.CreateObject("SpawnPoints");
  std::vector<GameObject*> spawnPoints;
  for (int i = 0; i < 6; ++i) {
    // Halving the index gives the row and its parity the side: 0 is the front left, 3 the second
    // row's right, 5 the last row's right.
    spawnPoints.push_back(&Place(spawns.CreateChild("Spawn " + std::to_string(i)),
                                 gridSlot(i / 2, i % 2 == 0 ? -1.f : 1.f), startRotation));
  }
  // Row 2 with no sideways shift: 22 m behind the line. The camera rig is placed from this point
  // too, another 18 m back, so moving the slot moves the opening view with it.
  const Vec3 playerSlot = gridSlot(2, 0.f);
  GameObject& playerSpawn = Place(scene.CreateObject("PlayerSpawn"), playerSlot, startRotation);

  // The pool of rival templates, kept hidden; racing copies go under AICars.
  GameObject& pool = scene.CreateObject("Cars");
  std::vector<GameObject*> poolCars;
  for (int i = 0; i < tuning.poolSize; ++i) {
    // Skill rises with the pool index: faster on the straights, bolder in the turns.
    const float index = static_cast<float>(i);
    // With the built-in tuning rival 0 cruises at 16 with a corner margin of 0.7, and rival 48 at
    // 28 with 0.892, just under the autopilot's 0.9. Raising poolSize without lowering the steps
    // makes the last rivals exceed these figures.
    const kit::Pace pace{tuning.aiCruiseBase + tuning.aiCruisePerPoolIndex * index,
                         tuning.aiCornerMarginBase + tuning.aiCornerMarginPerPoolIndex * index,
                         track->width};
    GameObject& rival = Car(pool, "Car " + std::to_string(i),
                            pace.cruiseSpeed + tuning.aiTopSpeedMargin, pace, true, track->circuit);
    // Body and paint cycle separately through the pool. Index 8 starts the eight paints over,
    // whatever body it has, so neighbours differ in colour.
    ShowCar(rival, static_cast<BodyStyle>(i % kBodyStyles),
            kRivalPaints[static_cast<std::size_t>(i) % std::size(kRivalPaints)]);
    poolCars.push_back(&rival);
  }
  // The templates are hidden through their parent and keep their own active flags, as in the
  // garage.
  pool.SetActive(false);
  scene.CreateObject("AICars").SetTag(tags::AICars);
  // Takes the first pool car, so the tuning's poolSize must be at least 1.
  SeatCarsOn(road, *poolCars.front());

  // Standings, finish list and the position label over the player's car.
  GameObject& board = scene.CreateObject("Leaderboard");
  board.SetTag(tags::leaderboard);
  board.AddComponent<ui::Text>();
  // Starts switched off, yet the component already exists, so the HUD and the result panels below
  // can be given references to it.
  board.AddComponent<Leaderboard>().SetEnabled(false);
  GameObject& finishList = scene.CreateObject("LbFin");
  finishList.SetTag(tags::LbFin);
  finishList.AddComponent<ui::Text>();
  Assign(finishList.AddComponent<leaderboardFinishUI>(), "lb", Value(&board));
  GameObject& label = scene.CreateObject("PositionLabel");
  label.SetTag(tags::PlayerCarPosition);
  label.AddComponent<ui::Text>();
  GameObject& suffix = label.CreateChild("Suffix");
  suffix.AddComponent<ui::Text>();
  Assign(label.AddComponent<CamFollow>(), "posChild", Value(&suffix));

  // The camera rig: intro motion first, the chase camera from the race start. It starts high
  // behind the grid, looking down it, so the countdown shows every car on it; its motion
  // carries it down toward the player's car.
  GameObject& rig = Place(scene.CreateObject("VHKCam"),
                          playerSlot - startHeading * kRigBehind + Vec3{0.f, kRigHeight, 0.f},
                          startRotation * Quat::AngleAxis(kRigPitch, {1.f, 0.f, 0.f}));
  rig.SetTag(tags::VHKCam);
  rig.AddComponent<Camera>();
  // The rig's three motions all start disabled and just the Camera is live, so the rig holds its
  // opening pose until one of them is switched on.
  rig.AddComponent<kit::ChaseCamera>().SetEnabled(false);
  rig.AddComponent<kit::RigAnimation>().SetEnabled(false);
  rig.AddComponent<firstCamAnim>().SetEnabled(false);
  Place(scene.CreateObject("Main Camera"), track->points[0] + Vec3{0.f, 14.f, -12.f}, startRotation)
      .SetTag(tags::MainCamera);

  // Filled by BuildDrivingCanvas and kept for the track props at the very end.
  std::vector<GameObject*> playerCars;
  GameObject& vhk =
      BuildDrivingCanvas(scene, playerSpawn, track->circuit, track->width, &playerCars);

  // The race's scene object: race flow, stage set-up, interstitial and the trial's sound.
  GameObject& gcObject = scene.CreateObject(std::string(paths::gameController));
  gcObject.SetTag(tags::GameController);
  gcObject.AddComponent<AudioSource>().clip = "timetrial";
  // The two controllers come after the cars, the spawn points and the clock because the wiring
  // below joins them in both directions: the level gets the pool and the grid, and the clock gets
  // the controllers.
  auto& level = gcObject.AddComponent<LevelController>();
  auto& gc = gcObject.AddComponent<GameController>();
  gcObject.AddComponent<AdsInterstitial>();
  // The list keeps pool order, so a higher position means a faster and bolder rival.
  Assign(level, "Cars", ObjectList(poolCars));
  Assign(clock, "gc", Value(static_cast<Component*>(&gc)));
  // A point-to-point track has no laps to report, so there the clock's "level" stays unset.
  if (track->circuit) Assign(clock, "level", Value(static_cast<Component*>(&level)));
  Assign(level, "spawnPoints", ObjectList(spawnPoints));

  // The interface of the race.
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);
  ui::Text& timer = UiText(canvas, "Timer", {0.f, 600.f}, "");
  // The trial's clock at the top centre, the laps under the place at the top left.
  GameObject& timeLimit = UiChild(canvas, "TimeLimit", {0.f, 575.f}, {220.f, 90.f});
  AnchorAt(timeLimit, {0.5f, 1.f});
  UiIcon(timeLimit, "Icon", {-75.f, 0.f}, 56.f, "timer");
  ui::Text& timeText = SizedText(timeLimit, "Text", {30.f, 0.f}, {150.f, 90.f}, 56, "");
  // Hidden as a whole, icon and text together. The level controller gets the box and the text as
  // separate references, and the lap counter below follows the same pattern.
  timeLimit.SetActive(false);
  GameObject& lapCounter = UiChild(canvas, "LapCounter", {-245.f, 420.f}, {220.f, 50.f});
  AnchorAt(lapCounter, {0.f, 1.f});
  ui::Text& lapText = SizedText(lapCounter, "Text", {0.f, 0.f}, {220.f, 50.f}, 28, "");
  lapText.alignment = ui::TextAnchor::MiddleLeft;
  lapCounter.SetActive(false);
  Assign(level, "rtimeObj", Value(&timeLimit));
  Assign(level, "rtimeText", Value(&timeText.gameObject()));
  Assign(level, "lapObj", Value(&lapCounter));
  Assign(level, "lapText", Value(&lapText.gameObject()));

  GameObject& racers = UiChild(canvas, "RacersPanel", {0.f, 0.f}, {720.f, 1280.f});
  auto& panel = racers.AddComponent<RacerPanelController>();
  GameObject& timObj = UiChild(racers, "TimeTrial", {0.f, 500.f}, {600.f, 80.f});
  GameObject& firstObj = UiChild(racers, "FinishFirst", {0.f, 500.f}, {600.f, 80.f});
  timObj.SetActive(false);
  firstObj.SetActive(false);
  Assign(panel, "timObj", Value(&timObj));
  Assign(panel, "firstObj", Value(&firstObj));
  // Makes a row of three images at x = -200, 0 and 200 and returns them left to right; `y` sets
  // the row's height on the panel.
  auto flags = [&](const std::string& row, float y) {
    std::vector<GameObject*> images;
    for (int i = 0; i < 3; ++i) {
      GameObject& f = UiChild(racers, row + " " + std::to_string(i),
                              {-200.f + 200.f * static_cast<float>(i), y}, {120.f, 80.f});
      f.AddComponent<ui::Image>();
      images.push_back(&f);
    }
    return ObjectList(images);
  };
  Assign(panel, "flagImage", flags("Flag", 380.f));
  Assign(panel, "flagImage2", flags("Flag2", 280.f));
  // The sprites stand in the same order as the maps in RaceMaps, from istanbul.json to
  // salvador.json, so the two lists should be changed together.
  Assign(panel, "flagSprite",
         Value(Value::List{Value("flag-tr"), Value("flag-us"), Value("flag-ca"), Value("flag-gl"),
                           Value("flag-dz"), Value("flag-br")}));
  // Entries run down from 240 in steps of 80, so seven end at -240 and still fit the list's height
  // of 600. The list stays active and its entries are hidden one by one, which lets them be shown
  // singly.
  auto hiddenRow = [&](const std::string& name, int count, float x) {
    std::vector<GameObject*> entries;
    GameObject& list = UiChild(racers, name, {x, -100.f}, {300.f, 600.f});
    for (int i = 0; i < count; ++i) {
      GameObject& e = UiChild(list, "Entry " + std::to_string(i),
                              {0.f, 240.f - 80.f * static_cast<float>(i)}, {300.f, 70.f});
      e.SetActive(false);
      entries.push_back(&e);
    }
    return ObjectList(entries);
  };
  // Seven entries match the grid: six rivals and the player.
  Assign(panel, "winplayers", hiddenRow("WinPlayers", 7, -180.f));
  Assign(panel, "loseplayers", hiddenRow("LosePlayers", 7, 180.f));
  Assign(panel, "titles", hiddenRow("Titles", 3, 0.f));

  // The length comes from GameController's own constant, so the figures on screen and the race
  // flow are set by one number.
  GameObject& countdown = BuildCountdown(canvas, GameController::kCountdown);

  // The place, the race time and the minimap, from the race start on.
  GameObject& hud = UiChild(canvas, "Hud", {0.f, 0.f}, {720.f, 1280.f});
  ScreenLayer(hud);
  // Sits on the parent, which stays active, and is given the hidden child to show. On the child
  // itself it would be switched off along with the readouts.
  auto& readouts = hud.AddComponent<RaceHud>();
  GameObject& racing = UiChild(hud, "Readouts", {0.f, 0.f}, {720.f, 1280.f});
  Stretch(racing);
  racing.SetActive(false);
  Assign(readouts, "readouts", Value(&racing));
  UiIcon(racing, "PlaceIcon", {-320.f, 575.f}, 44.f, "emoji_events", {255, 214, 64, 255});
  ui::Text& place = SizedText(racing, "Place", {-210.f, 575.f}, {170.f, 90.f}, 64, "");
  place.alignment = ui::TextAnchor::MiddleLeft;
  UiIcon(racing, "TimeIcon", {-325.f, 490.f}, 34.f, "timer");
  ui::Text& raceTime = SizedText(racing, "Time", {-215.f, 490.f}, {180.f, 50.f}, 34, "");
  raceTime.alignment = ui::TextAnchor::MiddleLeft;
  // Has to follow the last readout, since it anchors whatever children exist by now; one added
  // later would miss the top left anchor.
  for (const auto& readout : racing.Children()) AnchorAt(*readout, {0.f, 1.f});
  Assign(readouts, "standings", Value(static_cast<Component*>(board.GetComponent<Leaderboard>())));
  Assign(readouts, "clock", Value(static_cast<Component*>(&clock)));
  Assign(readouts, "placeText", Value(&place.gameObject()));
  Assign(readouts, "timeText", Value(&raceTime.gameObject()));
  BuildMinimap(hud, *track);

  auto& standings = *board.GetComponent<Leaderboard>();
  // The three result panels share one standings list and one clock and differ in title, prize text
  // and buttons. Here two buttons go to the racers' panel controller, while those of the other
  // panels go to the game controller.
  GameObject& victory = ResultPanelOf(canvas, "Victory", "Victory", standings, clock);
  // Placed under the PRIZE caption that ResultPanelOf makes, level with the place; the amount is a
  // starting text that the game controller can reach through "winDollarText".
  ui::Text& winDollar = SizedText(victory, "Dollar", {150.f, 290.f}, {300.f, 80.f}, 56, "$0");
  SizedText(victory, "RewardNext", {0.f, 215.f}, {620.f, 40.f}, 24,
            "A reward waits after the race");
  UiButton(victory, "WinGo", {0.f, -280.f}, panel, "WinGo");
  UiButton(victory, "Replay", {-160.f, -400.f}, gc, "WatchReplay");
  UiButton(victory, "MenuGo", {160.f, -400.f}, panel, "MenuGo");
  victory.SetActive(false);
  GameObject& lose = ResultPanelOf(canvas, "Lose", "Defeat", standings, clock);
  ui::Text& loseDollar = SizedText(lose, "Dollar", {150.f, 290.f}, {300.f, 80.f}, 56, "$200");
  UiButton(lose, "RestartGame", {0.f, -280.f}, gc, "RestartGame");
  UiButton(lose, "Replay", {-160.f, -400.f}, gc, "WatchReplay");
  UiButton(lose, "Menu", {160.f, -400.f}, gc, "Menu");
  lose.SetActive(false);
  // Running out of time brings no prize text and no replay button.
  GameObject& gameOver = ResultPanelOf(canvas, "GameOver", "Time over", standings, clock);
  UiButton(gameOver, "RestartGame", {0.f, -280.f}, gc, "RestartGame");
  UiButton(gameOver, "Menu", {160.f, -400.f}, gc, "Menu");
  gameOver.SetActive(false);

  // Back on the road from the pause menu: the game resumes and the car is put back.
  GameObject& pauseMenu = BuildPauseMenu(canvas, gc);
  // The dereference relies on BuildDrivingCanvas having added the ControlPanel. One click then
  // carries three actions: putting the car back, hiding the menu and resuming; without the last,
  // the menu would close on a game still paused.
  ui::Button& putBack = UiButton(pauseMenu, "BackOnTheRoad", {0.f, 0.f},
                                 *vhk.GetComponent<kit::ControlPanel>(), "PutCarBack");
  ClickShows(putBack, pauseMenu, false);
  putBack.onClick.push_back({&gc, "Continue", Value()});

  GameObject& fuelPanel = UiChild(canvas, "OutOfFuel", {0.f, 0.f}, {600.f, 600.f});
  auto& outOfFuel = fuelPanel.AddComponent<OutOfFuel>();
  UiButton(fuelPanel, "FuelBuy", {0.f, 0.f}, outOfFuel, "FuelBuy");
  fuelPanel.SetActive(false);

  GameObject& finobj = scene.CreateObject("FinObj");
  GameObject& post = scene.CreateObject("PostProcess");
  post.AddComponent<PostProcessVolume>();

  Assign(gc, "timerText", Value(&timer.gameObject()));
  Assign(gc, "GameOver_", Value(&gameOver));
  Assign(gc, "Victory_", Value(&victory));
  Assign(gc, "Lose_", Value(&lose));
  Assign(gc, "VHK_Canvas", Value(&vhk));
  Assign(gc, "racerspanel", Value(&racers));
  Assign(gc, "CountdownPanel", Value(&countdown));
  Assign(gc, "fuelPanel", Value(&fuelPanel));
  // The two flags are opposites by construction, both taken from the map's intro setting.
  Assign(gc, "normscene", Value(!map.introAnimation));
  Assign(gc, "animscene", Value(map.introAnimation));
  Assign(gc, "_postProcessVolume", Value(&post));
  Assign(gc, "finobj", Value(&finobj));
  Assign(gc, "winDollarText", Value(&winDollar.gameObject()));
  Assign(gc, "loseDollarText", Value(&loseDollar.gameObject()));
  Assign(gc, "postext", Value(&label));
  // The shots exist only for maps with an intro, so "animObj" is left unset on the others. They
  // stand at heights of 6, 10 and 14 above the first track point, in the order they are listed.
  if (map.introAnimation) {
    GameObject& intro = scene.CreateObject("Intro");
    std::vector<GameObject*> shots;
    for (int i = 0; i < 3; ++i) {
      shots.push_back(&Place(intro.CreateChild("Shot " + std::to_string(i)),
                             track->points[0] + Vec3{0.f, 6.f + 4.f * static_cast<float>(i), -20.f},
                             startRotation));
    }
    Assign(gc, "animObj", ObjectList(shots));
  }
  // Stands at the second track point, hidden, with the start's rotation. Without police on the map
  // the level's reference stays unset, so code that uses it has to allow for that.
  if (map.police) {
    GameObject& police = Place(scene.CreateObject("Police"), track->points[1], startRotation);
    police.SetActive(false);
    Assign(level, "police", Value(&police));
  }

  // Comes last because it takes the finished lists of rivals and player cars as well as the
  // pickups; anything added to those lists afterwards would not be passed on.
  BuildTrackProps(scene, *track, TrackFolder() / map.trackFile, {poolCars, playerCars, &pickups});
}

}  // namespace tdk
