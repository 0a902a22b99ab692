/*
 * Builds the scene shown after a race: a podium with drivers, lights and a car spot, a hidden
 * garage of catalogue cars for the spawner, and the prize interface. Nearly everything that varies
 * is created hidden or blank and handed to WinController in the assignments at the end. The prize
 * runs in two steps: Reveal draws it and gives way to the Collect and advert buttons, which sit in
 * its place. Components that buttons call are created before those buttons.
 */
#include "content/win_scene.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/assembly.h"
#include "content/car_catalogue.h"
#include "content/race_scene.h"
#include "economy/AdsReward.h"
#include "economy/WinController.h"
#include "platform/engine/engine.h"
#include "platform/kit/kit.h"
#include "services/GamesServiceController.h"
#include "state/tags.h"

namespace tdk {

namespace {

constexpr int kDrivers = 4;      // one model per driver of the character choice
constexpr int kLightSetups = 3;  // the podium's alternative lightings

// Returns the same object, so that creating, placing and showing it can be chained in one
// expression.
GameObject& Place(GameObject& o, Vec3 position) {
  o.transform().localPosition = position;
  return o;
}

// A control that hides itself once pressed, so it can be used once.
ui::Button& OneUseButton(GameObject& parent, std::string name, Vec2 at, Component& target,
                         std::string method) {
  ui::Button& button = UiButton(parent, std::move(name), at, target, std::move(method));
  // The switch sits on the button's own object, so SetActive(false) hides that button alone. Its
  // handler is appended to the list UiButton returns, leaving the target's method in place.
  auto& hide = button.gameObject().AddComponent<ui::ActiveSwitch>();
  button.onClick.push_back({&hide, "SetActive", Value(false)});
  return button;
}

}  // namespace

void BuildWinScene(Scene& scene) {
  // The podium with the player's driver beside the car spot.
  Place(scene.CreateObject("Main Camera"), {0.f, 3.f, -9.f}).SetTag(tags::MainCamera);
  GameObject& podium = scene.CreateObject("Podium");
  Show(Place(podium.CreateChild("Stand"), {0.f, 0.f, 0.f}), VisualShape::Podium);
  Visual& stands = Show(Place(podium.CreateChild("Stands"), {0.f, 4.f, 16.f}), VisualShape::Stands);
  stands.size = {36.f, 8.f, 8.f};
  GameObject& carSpot = Place(podium.CreateChild("CarSpot"), {0.f, 1.f, 0.f});
  GameObject& drivers = podium.CreateChild("Drivers");
  std::vector<GameObject*> models;
  for (int i = 0; i < kDrivers; ++i) {
    // All the models stand on one spot, so they start hidden and no more than one should be shown
    // at a time.
    GameObject& model = Place(drivers.CreateChild("Driver " + std::to_string(i)), {2.5f, 1.f, 0.f});
    model.SetActive(false);
    models.push_back(&model);
  }
  // Given the same list, in the same order, as WinController's "chr" below; an index means the
  // same driver in both.
  ShowDrivers(models);
  GameObject& lights = scene.CreateObject("Lights");
  std::vector<GameObject*> setups;
  for (int i = 0; i < kLightSetups; ++i) {
    GameObject& setup = lights.CreateChild("Lights " + std::to_string(i));
    // Each setup places its pair of lights wider than the one before: 3, 4.5 and 6 to either side.
    const float spread = 3.f + 1.5f * static_cast<float>(i);
    Place(setup.CreateChild("Left"), {-spread, 6.f, -2.f});
    Place(setup.CreateChild("Right"), {spread, 6.f, -2.f});
    setup.SetActive(false);
    setups.push_back(&setup);
  }

  // The spawner with a display model of every catalogue car, kept hidden.
  GameObject& vhk = scene.CreateObject("VHK_Canvas");
  vhk.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(vhk);
  GameObject& garage = vhk.CreateChild("Garage");
  Value::List cars;
  // The count and the classes come from the same catalogue, so the loop index picks a car's body
  // and is also its place in the spawner's "vehicles". Skipping or reordering a car here would
  // shift every later one.
  const int catalogue = CatalogueSize(scene.GetEngine().log());
  const Value classes = CarCatalogue(scene.GetEngine().log());
  for (int i = 0; i < catalogue; ++i) {
    GameObject& car = garage.CreateChild("Car " + std::to_string(i));
    car.CreateChild("Body");
    ShowCar(car, CatalogueBody(classes, static_cast<std::size_t>(i)), kFactoryPaint);
    cars.emplace_back(&car);
  }
  // Hiding the parent is enough to keep all the display models out of sight, without touching each
  // car.
  garage.SetActive(false);
  auto& spawner = vhk.AddComponent<kit::CarSpawner>();
  Assign(spawner, "vehicles", Value(std::move(cars)));
  Assign(spawner, "spawnPoint", Value(&carSpot));

  GameObject& gamesObject = scene.CreateObject("GamesService");
  auto& games = gamesObject.AddComponent<GamesServiceController>();
  GameObject& winObject = scene.CreateObject("WinController");
  auto& win = winObject.AddComponent<WinController>();

  // The interface: headline, name, likes, the prize and its buttons.
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);
  // Under the row of Sign in and Leaderboard, which would cover a long headline.
  ui::Text& subject = UiText(canvas, "Subject", {0.f, 490.f}, "");
  ui::Text& name = UiText(canvas, "WinName", {0.f, 420.f}, "");
  ui::Text& likes = UiText(canvas, "Likes", {0.f, 360.f}, "");
  ui::Text& prize = UiText(canvas, "Prize", {0.f, -250.f}, "$?");

  // The prize is revealed once; then it can be collected, plainly once or doubled by an advert.
  GameObject& collects = UiChild(canvas, "Collects", {0.f, -380.f}, {720.f, 120.f});
  ui::Button& reveal = OneUseButton(canvas, "Reveal", {0.f, -380.f}, win, "RandomReward");
  // Reveal ends up with further handlers besides RandomReward: one hides the button, this one
  // calls the controller again, and the next shows the collect buttons.
  reveal.onClick.push_back({&win, "MenuCntButtonActive", Value()});
  auto& showCollects = collects.AddComponent<ui::ActiveSwitch>();
  reveal.onClick.push_back({&showCollects, "SetActive", Value(true)});
  OneUseButton(collects, "Collect", {-180.f, 0.f}, win, "AwardCollect");
  // Double the prize by watching an advert: its reward collects and moves on.
  auto& rewarded = winObject.AddComponent<AdsReward>();
  Assign(rewarded, "wc", Value(static_cast<Component*>(&win)));
  GameObject& ads =
      UiButton(collects, "AdsCollect", {180.f, 0.f}, rewarded, "ShowRewardedAd").gameObject();
  // Relies on UiButton naming its text child "Label"; the result is used without a null check, so
  // that name must stay in step.
  ads.FindChild("Label")->GetComponent<ui::Text>()->text = "x2";
  // Hidden only after its buttons are in; the switch on it is called through its pointer when
  // Reveal is pressed.
  collects.SetActive(false);

  GameObject& next = UiButton(canvas, "Continue", {0.f, -520.f}, win, "Continue").gameObject();
  // Continue and Menu start hidden, and the controller receives both as "cntButton" and
  // "menuCntButton".
  next.SetActive(false);
  GameObject& menu = UiButton(canvas, "Menu", {0.f, -620.f}, win, "GoToMenu").gameObject();
  Pin(menu, {0.5f, 0.f}, {0.f, 20.f});
  menu.SetActive(false);
  // The third value is the horizontal anchor and also picks the inset's sign: 1 pins Leaderboard
  // to the top right, 20 inwards, and 0 pins SignIn to the top left.
  for (const auto& [control, method, side] : {std::tuple{"Leaderboard", "ShowLeaderBoard", 1.f},
                                              std::tuple{"SignIn", "ManualGS_Login", 0.f}}) {
    GameObject& corner = UiButton(canvas, control, {}, games, method).gameObject();
    corner.GetComponent<ui::RectTransform>()->sizeDelta = {200.f, 80.f};
    Pin(corner, {side, 1.f}, {side == 0.f ? 20.f : -20.f, -20.f});
  }

  // The strings must match WinController's field names, and lists keep the order they were built
  // in, so the index of a driver or a lighting setup is its creation order.
  Assign(win, "chr", ObjectList(models));
  Assign(win, "winname", Value(&name.gameObject()));
  Assign(win, "rewardDollar", Value(&prize.gameObject()));
  Assign(win, "VHK_Canvas", Value(&vhk));
  Assign(win, "liketext", Value(&likes.gameObject()));
  Assign(win, "subject", Value(&subject.gameObject()));
  Assign(win, "cntButton", Value(&next));
  Assign(win, "menuCntButton", Value(&menu));
  Assign(win, "gamesSvc", Value(static_cast<Component*>(&games)));
  Assign(win, "plights", ObjectList(setups));
}

}  // namespace tdk
