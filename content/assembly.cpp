/*
 * Small builders that the scene files combine into object trees. The interface helpers build on
 * one another: UiChild makes the rectangle, UiText and UiButton put their parts on it, and Pin,
 * AnchorAt and Stretch rewrite that rectangle, so they need an object that already has one. Object
 * names still matter after building, since ShowAsIcon and IconBeside find a button's caption by
 * the child name "Label". For things in the world, Show attaches the Visual, and ShowCar and
 * ShowDrivers go through it.
 */
#include "content/assembly.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace tdk {

void Assign(Component& component, std::string_view field, const Value& value) {
  // SetField returns a message when it refuses the value. Assembly carries on either way, and the
  // message is logged if the component's object can reach an engine.
  if (auto error = SetField(component, field, value)) {
    if (Engine* engine = component.gameObject().GetEngine()) {
      engine->log().Error("Scene assembly: " + *error);
    }
  }
}

Value ObjectList(const std::vector<GameObject*>& objects) {
  Value::List list;
  for (GameObject* o : objects) list.emplace_back(o);
  return Value(std::move(list));
}

GameObject& UiChild(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.SetLayer(GameObject::kUiLayer);
  auto& rect = o.AddComponent<ui::RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

namespace {
// Small enough for a word of a long language to fit a button, large enough to read.
constexpr int kSmallestText = 14;
// Dark enough to set a popup apart, light enough that what lies under it still reads.
constexpr Color kDimmer{0, 0, 0, 100};

// Anchored to the screen's edge is anchored clear of its notch.
void KeepInSafeArea(GameObject& o) {
  // Just a direct child of a canvas gets the component, and not twice, so Pin and AnchorAt can
  // both be used on one object.
  if (o.Parent() != nullptr && o.Parent()->GetComponent<ui::Canvas>() != nullptr &&
      o.GetComponent<ui::SafeArea>() == nullptr)
    o.AddComponent<ui::SafeArea>();
}
}  // namespace

ui::Canvas& ScreenCanvas(GameObject& o) {
  auto& canvas = o.AddComponent<ui::Canvas>();
  canvas.screenMatchMode = ui::ScreenMatchMode::Expand;
  return canvas;
}

void Pin(GameObject& o, Vec2 anchor, Vec2 offset) {
  KeepInSafeArea(o);
  auto* rect = o.GetComponent<ui::RectTransform>();
  // Anchor and pivot are the same point, so {1, 1} with an offset of {-20, -20} puts the object's
  // upper-right corner 20 units in from its parent's.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = offset;
}

void AnchorAt(GameObject& o, Vec2 anchor) {
  KeepInSafeArea(o);
  constexpr Vec2 kDesign{720.f, 1280.f};
  auto* rect = o.GetComponent<ui::RectTransform>();
  // The position is measured from the anchor, so it must take up the anchor's move: going from
  // {0.5, 0.5} to {1, 1} turns {160, 590} into {160 - 360, 590 - 640} = {-200, -50}. This reads
  // the old anchor, so it has to come before the anchor is replaced.
  rect->anchoredPosition =
      rect->anchoredPosition +
      Vec2{(rect->anchorMin.x - anchor.x) * kDesign.x, (rect->anchorMin.y - anchor.y) * kDesign.y};
  rect->anchorMin = rect->anchorMax = anchor;
}

void Stretch(GameObject& o, Vec2 inset) {
  auto* rect = o.GetComponent<ui::RectTransform>();
  rect->anchorMin = {0.f, 0.f};
  rect->anchorMax = {1.f, 1.f};
  rect->anchoredPosition = {};
  // With the anchors on opposite corners, sizeDelta is added to the parent's size: an inset of
  // {10, 6} gives {-20, -12}, taking 10 units off each side and 6 off top and bottom.
  rect->sizeDelta = inset * -2.f;
}

void ScreenLayer(GameObject& o) {
  KeepInSafeArea(o);
  Stretch(o);
}

GameObject& ScreenPanel(GameObject& parent, std::string name) {
  GameObject& panel = UiChild(parent, std::move(name), {}, {});
  Stretch(panel);
  panel.AddComponent<ui::Image>();  // untinted: the panels' look
  panel.SetActive(false);
  return panel;
}

GameObject& Popup(GameObject& parent, std::string name, Vec2 size) {
  GameObject& popup = UiChild(parent, std::move(name), {}, {});
  Stretch(popup);
  popup.AddComponent<ui::Image>().color = kDimmer;
  UiChild(popup, "Frame", {}, size).AddComponent<ui::Image>();
  popup.SetActive(false);
  return popup;
}

ui::Text& UiText(GameObject& parent, std::string name, Vec2 at, std::string text) {
  auto& t = UiChild(parent, std::move(name), at, {600.f, 60.f}).AddComponent<ui::Text>();
  t.text = std::move(text);
  t.resizeTextForBestFit = true;
  t.resizeTextMinSize = kSmallestText;
  t.resizeTextMaxSize = t.fontSize;
  return t;
}

ui::Text& SizedText(GameObject& parent, std::string name, Vec2 at, Vec2 size, int fontSize,
                    std::string text) {
  ui::Text& t = UiText(parent, std::move(name), at, std::move(text));
  t.fontSize = fontSize;
  // UiText capped the best fit at the default font size, so the cap has to follow, or a larger
  // size would not be reached.
  t.resizeTextMaxSize = fontSize;
  if (auto* rect = t.gameObject().GetComponent<ui::RectTransform>()) rect->sizeDelta = size;
  return t;
}

ui::Button& UiButton(GameObject& parent, std::string name, Vec2 at) {
  // The name is copied, not moved, because it also becomes the label's text below.
  GameObject& o = UiChild(parent, name, at, {260.f, 90.f});
  o.AddComponent<ui::Image>();
  auto& button = o.AddComponent<ui::Button>();
  ui::Text& label = UiText(o, "Label", {0.f, 0.f}, std::move(name));
  // Touches on the text go through to the button underneath.
  label.raycastTarget = false;
  // The label keeps inside its button, however the button is sized.
  Stretch(label.gameObject(), {10.f, 6.f});
  return button;
}

ui::Button& UiButton(GameObject& parent, std::string name, Vec2 at, Component& target,
                     std::string method, Value argument) {
  ui::Button& button = UiButton(parent, std::move(name), at);
  // This replaces the whole click list, while ClickShows appends to it, so call ClickShows
  // afterwards to have both.
  button.onClick = {{&target, std::move(method), std::move(argument)}};
  return button;
}

void ShowAsIcon(ui::Button& button, std::string icon, float side) {
  GameObject& o = button.gameObject();
  if (auto* rect = o.GetComponent<ui::RectTransform>()) rect->sizeDelta = {side, side};
  if (auto* image = o.GetComponent<ui::Image>()) image->sprite = "icon:" + std::move(icon);
  // Hiding the label also tells PutButtonIcons that this button has its icon, so it leaves the
  // face alone.
  for (const auto& child : o.Children())
    if (child->Name() == "Label") child->SetActive(false);
}

void IconBeside(ui::Button& button, std::string icon) {
  GameObject& o = button.gameObject();
  const auto* rect = o.GetComponent<ui::RectTransform>();
  const float height = rect != nullptr ? rect->sizeDelta.y : 90.f;
  // A button 90 high gets a 45-unit icon and a pad of 16, as 18 is over the cap; from 96 up both
  // stay at their caps.
  const float side = std::min(height * 0.5f, 48.f), pad = std::min(height * 0.2f, 16.f);
  // Labelled in button_icons.cpp looks for a child with this name, which keeps a button from
  // getting a second icon.
  GameObject& mark =
      UiIcon(o, "Icon", {pad + (side * 0.5f), 0.f}, side, std::move(icon)).gameObject();
  auto* at = mark.GetComponent<ui::RectTransform>();
  at->anchorMin = at->anchorMax = {0.f, 0.5f};
  // The label takes the rest of the face, right of the icon.
  for (const auto& child : o.Children()) {
    if (child->Name() != "Label") continue;
    auto* label = child->GetComponent<ui::RectTransform>();
    const float left = pad + side + 4.f, right = 10.f;
    // The label is stretched over the button, so its margins go in as a shift and a negative size.
    // At height 90, left is 16 + 45 + 4 = 65 and right is 10, giving a shift of 27.5 and a width
    // of -75.
    label->anchoredPosition = {(left - right) * 0.5f, 0.f};
    label->sizeDelta = {-(left + right), label->sizeDelta.y};
  }
}

ui::Image& UiIcon(GameObject& parent, std::string name, Vec2 at, float side, std::string icon,
                  Color color) {
  auto& image = UiChild(parent, std::move(name), at, {side, side}).AddComponent<ui::Image>();
  image.sprite = "icon:" + std::move(icon);
  image.color = color;
  image.raycastTarget = false;
  return image;
}

void ClickShows(ui::Button& button, GameObject& target, bool shown) {
  // One switch on the target serves all the buttons that show or hide it.
  auto* toggle = target.GetComponent<ui::ActiveSwitch>();
  if (toggle == nullptr) toggle = &target.AddComponent<ui::ActiveSwitch>();
  button.onClick.push_back({toggle, "SetActive", Value(shown)});
}

Visual& Show(GameObject& o, VisualShape shape, VisualMaterial material, Color color) {
  auto& visual = o.AddComponent<Visual>();
  visual.shape = shape;
  visual.material = material;
  visual.color = color;
  return visual;
}

Visual& ShowCar(GameObject& car, BodyStyle body, Color paint) {
  Visual& visual = Show(car, VisualShape::Car, VisualMaterial::Own, paint);
  visual.body = body;
  return visual;
}

void ShowDrivers(const std::vector<GameObject*>& drivers) {
  // The colours repeat after four: driver 4 takes 4 % 4 = 0, the first suit again.
  static constexpr Color kSuits[] = {
      {210, 40, 40, 255}, {40, 90, 200, 255}, {240, 190, 30, 255}, {40, 150, 80, 255}};
  for (std::size_t i = 0; i < drivers.size(); ++i)
    Show(*drivers[i], VisualShape::Figure, VisualMaterial::Own, kSuits[i % std::size(kSuits)]);
}

}  // namespace tdk
