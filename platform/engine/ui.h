#pragma once
// The interface widget model: canvases and widgets are components on interface-layer
// objects; the event system turns touches into clicks, drags and slides.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/device.h"
#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace tdk {
class Engine;
}

namespace tdk::ui {

/// One entry of a widget's event list: call `method` of `target`, with `argument` when it is
/// set; otherwise a one-parameter operation receives the widget's new value.
struct Binding {
  Ref<Component> target;  ///< component whose operation runs
  std::string method;     ///< operation name in its bind table
  Value argument;         ///< constant argument (null: none)

  static void Bind(RecordBinder<Binding>& b) {
    b.Field("target", &Binding::target)
        .Field("method", &Binding::method)
        .Field("argument", &Binding::argument);
  }
};

/// "Type.Method" of a binding, as the driver lists them.
std::string BindingName(const Binding& binding);
/// Runs every binding of a list; `dynamic` is passed to operations that take one value.
void RunBindings(Engine& engine, const std::vector<Binding>& bindings, const Value& dynamic);

/// How a canvas scales its reference size to the screen.
enum class ScreenMatchMode {
  MatchWidthOrHeight = 0,  ///< a blend of the width and height ratios
  Expand = 1,              ///< the smaller ratio: the whole reference size stays on screen
};

/// Root of an interface tree; its enabled flag switches the whole tree's drawing and input.
class Canvas : public Behaviour<Canvas> {
 public:
  static constexpr std::string_view kTypeName = "Canvas";
  static void Bind(Binder<Canvas>& b);
  Vec2 referenceResolution{720.f, 1280.f};  ///< design size the layout is authored in
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;  ///< how it scales
  float matchWidthOrHeight = 0.5f;  ///< 0 scale by width, 1 by height (MatchWidthOrHeight)
  int sortingOrder = 0;             ///< higher draws (and hits) on top

  /// Canvas units per screen pixel inverse: screen = canvas × Scale.
  float Scale(int screenWidth, int screenHeight) const;
};

/// Placement of an interface object inside its parent's rectangle, as the engine the game
/// was written for places it: the anchors are fractions of the parent's rectangle; where
/// they meet, `sizeDelta` is the size and `anchoredPosition` the pivot's offset from them;
/// where they differ the object stretches between them and `sizeDelta` is what it has more.
/// The defaults centre an object on its parent's centre, at `sizeDelta`.
class RectTransform : public Behaviour<RectTransform> {
 public:
  static constexpr std::string_view kTypeName = "RectTransform";
  static void Bind(Binder<RectTransform>& b);
  Vec2 anchorMin{0.5f, 0.5f};   ///< lower-left anchor, fractions of the parent
  Vec2 anchorMax{0.5f, 0.5f};   ///< upper-right anchor, fractions of the parent
  Vec2 pivot{0.5f, 0.5f};       ///< the point of the object its position places, fractions
  Vec2 anchoredPosition;        ///< the pivot's offset from the anchors, canvas units
  Vec2 sizeDelta{100.f, 30.f};  ///< size beyond the anchors' span, canvas units

  /// The rectangle inside `parent` (pixels) at `scale` pixels per canvas unit.
  Rect PlaceIn(const Rect& parent, float scale) const;
  /// Centre in canvas space: canvas units from the screen's centre, y up.
  Vec2 CanvasCenter() const;
};

/// Marks an object whose anchors measure the screen's safe area instead of its parent's
/// rectangle, so what it holds keeps clear of notches and rounded corners.
class SafeArea : public Behaviour<SafeArea> {
 public:
  static constexpr std::string_view kTypeName = "SafeArea";
  static void Bind(Binder<SafeArea>&) {}
};

/// The rectangle of `o` (pixels) when its parent's is `parent`: a canvas covers the screen,
/// an object without a RectTransform takes its parent's.
Rect ChildRect(const GameObject& o, const Rect& parent, float scale, const Screen& screen);
/// Where `o` lies on the screen: pixels, origin bottom-left; nullopt off any canvas. The one
/// measure drawing, touches and the driver all place interface objects by.
std::optional<Rect> ScreenRect(const GameObject& o, const Screen& screen);

/// Base of drawable widgets.
class Graphic : public Behaviour<Graphic> {
 public:
  static constexpr std::string_view kTypeName = "Graphic";
  static void Bind(Binder<Graphic>& b);
  Color color;                ///< tint
  bool raycastTarget = true;  ///< takes touches
};

/// Where a text sits in its rectangle, rows top to bottom.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

/// A text label; lines wrap at its rectangle's width.
class Text : public Behaviour<Text, Graphic> {
 public:
  static constexpr std::string_view kTypeName = "Text";
  static void Bind(Binder<Text>& b);
  std::string text;                                 ///< what it shows
  int fontSize = 28;                                ///< canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;  ///< placement in the rectangle
  /// Ignores `fontSize` for the largest size from resizeTextMaxSize down to resizeTextMinSize
  /// at which the whole text fits its rectangle; what still does not fit ends in "…".
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;  ///< best fit's smallest size, canvas units
  int resizeTextMaxSize = 40;  ///< best fit's largest size, canvas units
  Text() { raycastTarget = false; }
};

/// Sets the text a handle names; nothing when it is gone or was never set.
inline void SetText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) t->text = std::move(text);
}

/// A picture.
class Image : public Behaviour<Image, Graphic> {
 public:
  static constexpr std::string_view kTypeName = "Image";
  static void Bind(Binder<Image>& b);
  std::string sprite;      ///< picture id
  float fillAmount = 1.f;  ///< 0 to 1, for filled bars
};

/// Base of widgets the player operates.
class Selectable : public Behaviour<Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Selectable";
  static void Bind(Binder<Selectable>& b);
  bool interactable = true;  ///< accepts presses

  /// Active in the hierarchy, enabled and interactable: a player could use it now.
  bool IsUsable() const;
};

/// A push button.
class Button : public Behaviour<Button, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Button";
  static void Bind(Binder<Button>& b);
  std::vector<Binding> onClick;  ///< run on each click

  /// Clicks as a player would; false (and nothing runs) when not usable.
  bool Press();
};

/// A value slider.
class Slider : public Behaviour<Slider, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Slider";
  static void Bind(Binder<Slider>& b);
  float minValue = 0.f;                 ///< lower end
  float maxValue = 1.f;                 ///< upper end
  float value = 0.f;                    ///< current value
  bool wholeNumbers = false;            ///< round to integers
  std::vector<Binding> onValueChanged;  ///< run with the new value when it changes

  /// Sets the value as the player would (clamped, rounded), running the bindings on change.
  void SetValue(float v);
  /// Sets the value without running the bindings.
  void SetValueWithoutNotify(float v);
};

/// An on/off switch.
class Toggle : public Behaviour<Toggle, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "Toggle";
  static void Bind(Binder<Toggle>& b);
  bool isOn = false;                    ///< state
  std::vector<Binding> onValueChanged;  ///< run with the new state when it changes

  /// Sets the state as the player would, running the bindings on change.
  void SetIsOn(bool on);
};

/// A text entry box.
class InputField : public Behaviour<InputField, Selectable> {
 public:
  static constexpr std::string_view kTypeName = "InputField";
  static void Bind(Binder<InputField>& b);
  std::string text;                     ///< current text
  int characterLimit = 0;               ///< 0: no limit (in characters)
  std::vector<Binding> onValueChanged;  ///< run while typing
  std::vector<Binding> onEndEdit;       ///< run with the text when typing ends

  /// Types `typed` as the player would (replacing the text) and ends the edit.
  void TypeAndSubmit(const std::string& typed);
  /// Takes keyboard input as Input::InputString gives it: text goes on the end (up to the
  /// limit), "\b" takes the last character off; true when an Enter in it ends the edit
  /// (what follows the Enter is not taken).
  bool TakeKeys(std::string_view keys);
  /// Ends the edit: runs onEndEdit with the text.
  void EndEdit();
};

/// Shows or hides an object from an interface binding, as an editor's SetActive event does
/// (a pause button showing its menu).
class ActiveSwitch : public Behaviour<ActiveSwitch> {
 public:
  static constexpr std::string_view kTypeName = "ActiveSwitch";
  static void Bind(Binder<ActiveSwitch>& b);
  Ref<GameObject> target;  ///< the object to switch; its own object when unset

  /// Shows (true) or hides (false) the target.
  void SetActive(bool active);
};

/// A scrolling area: dragging, or the mouse wheel over it, moves its content.
class ScrollRect : public Behaviour<ScrollRect> {
 public:
  static constexpr std::string_view kTypeName = "ScrollRect";
  static void Bind(Binder<ScrollRect>& b);
  Ref<RectTransform> content;      ///< what scrolls
  bool horizontal = false;         ///< scrolls sideways
  bool vertical = true;            ///< scrolls up and down
  float scrollSensitivity = 30.f;  ///< canvas units per wheel step

  /// Moves the content by a drag of `delta` canvas units.
  void Scroll(Vec2 delta);
};

/// Turns touches into interface events and remembers the control being pressed.
class EventSystem {
 public:
  /// The control of the current (or last) click; what a handler reads during a click.
  GameObject* CurrentSelected() const { return selected_.get(); }
  /// Marks the control being pressed.
  void SetSelected(GameObject* object) { selected_ = object; }
  /// The interface object a finger is down on now, nullptr when none (what draws pressed).
  GameObject* Pressed() const { return pressed_.get(); }
  /// The text box being typed into (a click focused it), nullptr when none: what the
  /// keyboard's text goes to and what draws a caret.
  InputField* Editing() const { return editing_.get(); }
  /// Focuses a text box, as a click on it does: the keyboard types into it until Enter or a
  /// press elsewhere.
  void BeginEditing(InputField& field);
  /// Topmost interface object under a screen point that takes touches, nullptr if none.
  GameObject* Raycast(Engine& engine, Vec2 screenPoint) const;
  /// Every interface object under a screen point that takes touches, topmost first.
  std::vector<GameObject*> RaycastAll(Engine& engine, Vec2 screenPoint) const;
  /// True when the screen point is over an interface object (what the cameras test).
  bool IsOverInterface(Engine& engine, Vec2 screenPoint) const {
    return Raycast(engine, screenPoint) != nullptr;
  }
  /// True when there is a first touch and it lies off the interface (what a touch-driven
  /// camera needs before it turns).
  bool FirstTouchOffInterface(Engine& engine) const;
  /// Processes this frame's touches and wheel; called by the engine before Update.
  void Process(Engine& engine);

 private:
  Ref<GameObject> selected_;
  void EndEditing();
  Ref<GameObject> pressed_;
  Ref<ScrollRect> dragging_;
  Ref<InputField> editing_;
};

/// The sprite id of a rectangle cut from a texture: `origin` and `size` in texels, `pivot` as
/// a fraction of the rectangle. The id names all three, so two cuts differ when they do.
std::string SpriteFromTexture(std::string_view texture, Vec2 origin, Vec2 size, Vec2 pivot);

/// The canvas an interface object lies on (itself or its nearest ancestor), nullptr if none.
const Canvas* CanvasOf(const GameObject& o);
/// Screen point (pixels, origin bottom-left) to canvas space (origin centre, y up).
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPoint, int screenWidth, int screenHeight);

}  // namespace tdk::ui
