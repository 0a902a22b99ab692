/*
 * Builds the garage from one catalogue value: it feeds the `garage` component, sets how many
 * showroom cars are made and picks their bodies, so one index means the same car everywhere. The
 * arrows call `garage` and the showroom on the same click, which keeps the read-outs and the car
 * on the stand in step. Paint goes a separate way: the colour buttons act on a `Body` object, and
 * each showroom car refers to it for its paint. The read-outs are created empty and bound to
 * `garage` by field name.
 */
#include "content/garage_scene.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/assembly.h"
#include "content/car_catalogue.h"
#include "garage/carsMaterials.h"
#include "garage/garage.h"
#include "platform/engine/engine.h"
#include "platform/kit/showroom.h"
#include "race/RotateCommender.h"

namespace tdk {

namespace {

constexpr int kDrivers = 4;
// The row of stars below is centred for exactly this number.
constexpr int kStars = 5;

// Takes the component by its base type, so texts and sliders alike become the same kind of Value.
Value Handle(Component& c) { return Value(&c); }

// Canvas units between the screen's edge and what is pinned to it.
constexpr float kEdge = 20.f;
constexpr Vec2 kArrow{120.f, 120.f};

// A stat: its number on the left, its bar beside it. The bar ranges cover the catalogue.
void Stat(GameObject& canvas, garage& g, const std::string& name, float y, float max,
          const char* textField, const char* sliderField) {
  // Side by side across the design: the name, its number, its bar.
  ui::Text& label = UiText(canvas, name + "Label", {-240.f, y}, name);
  // Both sizes are set, since with best fit on the maximum, not the font size, limits how large
  // the label grows.
  label.fontSize = label.resizeTextMaxSize = 24;
  label.gameObject().GetComponent<ui::RectTransform>()->sizeDelta = {220.f, 50.f};
  auto& number = UiText(canvas, name, {-80.f, y}, "");
  number.gameObject().GetComponent<ui::RectTransform>()->sizeDelta = {100.f, 50.f};
  Assign(g, textField, Handle(number));
  auto& bar =
      UiChild(canvas, name + "Slider", {150.f, y}, {300.f, 24.f}).AddComponent<ui::Slider>();
  bar.minValue = 0.f;
  bar.maxValue = max;
  // The bar is a read-out only; a drag must not change it.
  bar.interactable = false;
  Assign(g, sliderField, Handle(bar));
}

// A panel hidden until the garage shows it, closed by its own button.
GameObject& Panel(GameObject& canvas, const std::string& name, const std::string& message) {
  GameObject& panel = Popup(canvas, name, {600.f, 400.f});
  UiText(panel, "Message", {0.f, 60.f}, message);
  // The switch sits on the panel it closes, so the button only has to pass false.
  auto& close = panel.AddComponent<ui::ActiveSwitch>();
  UiButton(panel, "Close", {0.f, -100.f}, close, "SetActive", Value(false));
  return panel;
}

}  // namespace

void BuildGarageScene(Scene& scene) {
  Log& log = scene.GetEngine().log();

  GameObject& manager = scene.CreateObject("Garage");
  auto& g = manager.AddComponent<garage>();
  const Value catalogue = CarCatalogue(log);
  Assign(g, "gi", catalogue);
  // The showroom gets one template per catalogue entry, so stepping both together cannot pair a
  // car with another car's data.
  const std::size_t carCount = catalogue.As<Value::List>()->size();

  // The driver chosen at the first run stands beside the car.
  GameObject& drivers = scene.CreateObject("Drivers");
  std::vector<GameObject*> models;
  for (int i = 0; i < kDrivers; ++i) {
    GameObject& model = drivers.CreateChild("Driver" + std::to_string(i));
    model.transform().localPosition = {-2.5f, 0.f, 0.f};
    model.SetActive(false);
    models.push_back(&model);
  }
  ShowDrivers(models);
  Assign(g, "chr", ObjectList(models));

  // The showroom: one hidden template per catalogue car, copies on the stand.
  GameObject& room = scene.CreateObject("Showroom");
  auto& showroom = room.AddComponent<kit::Showroom>();
  GameObject& templates = room.CreateChild("Templates");
  GameObject& stand = room.CreateChild("Stand");
  stand.AddComponent<RotateCommender>();  // the turntable: spins slowly, a drag turns it
  Show(stand, VisualShape::Turntable);
  // The paint buttons paint this body; the car on show wears its paint in its own shape.
  GameObject& body = stand.CreateChild("Body");
  body.AddComponent<kit::MeshRenderer>().material = {"Factory", kFactoryPaint};
  std::vector<GameObject*> cars;
  for (std::size_t i = 0; i < carCount; ++i) {
    GameObject& car = templates.CreateChild("Car " + std::to_string(i));
    car.AddComponent<kit::MeshRenderer>().material = {"Factory", kFactoryPaint};
    // Each template points at the one shared body for its paint, which is why the body has to
    // exist before this loop.
    ShowCar(car, CatalogueBody(catalogue, i), kFactoryPaint).paint = &body;
    cars.push_back(&car);
  }
  // Switching off the parent hides every template while each car's own flag stays on, so a copy
  // placed under the stand is not hidden with them.
  templates.SetActive(false);
  Assign(showroom, "vehicles", ObjectList(cars));
  Assign(showroom, "spawnPoint", Value(&stand));
  Assign(showroom, "indexKey", Value("icar"));

  GameObject& paint = scene.CreateObject("Paint");
  auto& materials = paint.AddComponent<carsMaterials>();
  const std::vector<kit::Material> colours = {
      {"Red", {200, 20, 30, 255}},     {"Green", {30, 160, 60, 255}},
      {"Blue", {20, 80, 200, 255}},    {"Orange", {240, 130, 20, 255}},
      {"Purple", {120, 40, 170, 255}}, {"White", {245, 245, 245, 255}},
      {"Black", {15, 15, 15, 255}},
  };
  Assign(materials, "carmat", Codec<std::vector<kit::Material>>::ToValue(colours));
  // The buttons repaint the shared body and not a particular car, so the colour stays when another
  // car comes on show.
  Assign(materials, "car", Value(&body));

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);

  Assign(g, "carName", Handle(UiText(canvas, "CarName", {0.f, 560.f}, "")));
  Assign(g, "carNumber", Handle(UiText(canvas, "CarNumber", {-250.f, 490.f}, "")));
  Assign(g, "classABCText", Handle(UiText(canvas, "Class", {0.f, 490.f}, "")));
  Assign(g, "tdpointText", Handle(UiText(canvas, "TdPoint", {250.f, 490.f}, "")));
  // What the three numbers under the name are.
  for (const auto& [name, x, words] :
       {std::tuple{"CarNumberCaption", -250.f, "CAR"}, std::tuple{"ClassCaption", 0.f, "CLASS"},
        std::tuple{"TdPointCaption", 250.f, "POINTS"}})
    SizedText(canvas, name, {x, 520.f}, {200.f, 28.f}, 20, words);

  GameObject& stars = UiChild(canvas, "Stars", {0.f, 420.f}, {400.f, 60.f});
  std::vector<GameObject*> starImages;
  // Stars are 80 apart from -160 to 160 with star 2 in the middle; at 60 wide they leave gaps of
  // 20. Another count needs another first position.
  for (int i = 0; i < kStars; ++i) {
    GameObject& s = UiChild(stars, "Star" + std::to_string(i),
                            {-160.f + 80.f * static_cast<float>(i), 0.f}, {60.f, 60.f});
    s.AddComponent<ui::Image>().sprite = "star";
    starImages.push_back(&s);
  }
  Assign(g, "starImg", ObjectList(starImages));

  Stat(canvas, g, "MaxSpeed", -300.f, 360.f, "maxSpeed", "speedSlider");
  Stat(canvas, g, "Torque", -350.f, 1000.f, "torque", "torkSlider");
  Stat(canvas, g, "Brake", -400.f, 100.f, "brake", "brakeSlider");
  Stat(canvas, g, "Weight", -450.f, 1600.f, "weight", "kgSlider");

  Assign(g, "priceTexts", Handle(UiText(canvas, "Price", {0.f, -520.f}, "")));

  // Left and right step the garage and the showroom together.
  ui::Button& left = UiButton(canvas, "Left", {-300.f, 0.f}, g, "Left");
  // UiButton has already stored the garage's method, so this adds a second call to the click
  // instead of replacing the first.
  left.onClick.push_back({&showroom, "Previous", {}});
  ui::Button& right = UiButton(canvas, "Right", {300.f, 0.f}, g, "Right");
  right.onClick.push_back({&showroom, "Next", {}});
  for (const auto& [arrow, side] : {std::pair{&left, 0.f}, std::pair{&right, 1.f}}) {
    arrow->gameObject().GetComponent<ui::RectTransform>()->sizeDelta = kArrow;
    // The inset points inwards from the anchored edge: 20 on the left, -20 on the right.
    Pin(arrow->gameObject(), {side, 0.5f}, {side == 0.f ? kEdge : -kEdge, 0.f});
  }

  ui::Button& buy = UiButton(canvas, "Buy", {0.f, -600.f}, g, "BuyCar");
  Pin(buy.gameObject(), {0.5f, 0.f}, {0.f, kEdge});
  // The price, small along the bottom of the button's face.
  Assign(g, "lockPrice",
         Handle(SizedText(buy.gameObject(), "LockPrice", {30.f, -28.f}, {160.f, 26.f}, 20, "")));
  // The price label is a child of this button, so hiding the button hides the price with it.
  Assign(g, "buyBtn", Value(&buy.gameObject()));
  GameObject& select = UiButton(canvas, "Select", {-150.f, -600.f}, g, "Select").gameObject();
  Pin(select, {0.5f, 0.f}, {-150.f, kEdge});
  Assign(g, "slcBtn", Value(&select));

  GameObject& paintPanel = UiChild(canvas, "PaintPanel", {0.f, -200.f}, {700.f, 100.f});
  // The switch belongs to the panel, but the Paint button that uses it is on the canvas, so it can
  // be pressed while the panel is closed.
  auto& paintSwitch = paintPanel.AddComponent<ui::ActiveSwitch>();
  // Each string is a button's name and also the method it calls on `materials`; the order is the
  // same as in `colours`.
  const char* paints[] = {"Red", "Green", "Blue", "Orange", "Purple", "White", "Black"};
  // Seven buttons at a pitch of 100 run from -300 to 300; at 94 wide they leave 6 between
  // neighbours and fit the 700 of the panel.
  for (int i = 0; i < 7; ++i) {
    UiButton(paintPanel, paints[i], {-300.f + 100.f * static_cast<float>(i), 0.f}, materials,
             paints[i])
        .gameObject()
        .GetComponent<ui::RectTransform>()
        ->sizeDelta = {94.f, 90.f};
  }
  paintPanel.SetActive(false);
  GameObject& paintButton =
      UiButton(canvas, "Paint", {150.f, -600.f}, paintSwitch, "SetActive", Value(true))
          .gameObject();
  Pin(paintButton, {0.5f, 0.f}, {150.f, kEdge});
  Assign(g, "editBtn", Value(&paintButton));

  // The last entry is the horizontal anchor: 0 puts Back in the top left corner, 1 puts Menu in
  // the top right.
  for (const auto& [name, method, side] :
       {std::tuple{"Back", "Back", 0.f}, std::tuple{"Menu", "MenuGo", 1.f}}) {
    GameObject& corner = UiButton(canvas, name, {}, g, method).gameObject();
    corner.GetComponent<ui::RectTransform>()->sizeDelta = {200.f, 80.f};
    Pin(corner, {side, 1.f}, {side == 0.f ? kEdge : -kEdge, -kEdge});
  }

  // The two popups are made last, so they are drawn over the controls and take the taps.
  Assign(g, "BuyPanel", Value(&Panel(canvas, "BuyPanel", "The car is yours!")));
  Assign(g, "shopPanel", Value(&Panel(canvas, "shopPanel", "Not enough dollars")));
}

}  // namespace tdk
