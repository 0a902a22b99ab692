/*
 * Works out where interface objects lie on screen and turns touches, wheel, keys and typed text
 * into changes of widgets. Rectangles start from the canvas, which fills the screen, and pass down
 * through ChildRect; ScreenRect and the hit test share it and so agree on every position.
 * EventSystem::Process finds the object under a touch, climbs to the nearest widget that handles
 * it and calls that widget, which updates its field and reports through RunBindings. The press,
 * the dragged list and the box being edited are kept between calls in pressed_, dragging_ and
 * editing_.
 */
#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"

namespace tdk::ui {

std::string BindingName(const Binding& binding) {
  const Component* target = binding.target.get();
  return (target != nullptr ? std::string(target->Info().Name()) : std::string("<missing>")) + "." +
         binding.method;
}

void RunBindings(Engine& engine, const std::vector<Binding>& bindings, const Value& dynamic) {
  // Copy first: a handler may change the list it was called from.
  const std::vector<Binding> calls = bindings;
  for (const Binding& b : calls) {
    // Looked up anew for each call, because an earlier handler in the same list may have changed
    // what the reference yields.
    Component* target = b.target.get();
    if (target == nullptr) {
      engine.log().Warning("Interface binding " + b.method + " has no target");
      continue;
    }
    const MethodInfo* m = target->Info().Method(b.method);
    std::vector<Value> args;
    // A binding's own argument wins over the event's value, which is passed only to a method
    // taking exactly one parameter. Toggle::SetIsOn(true) thus calls a bound method of arity 0
    // with no arguments, and one of arity 1 with true.
    if (!b.argument.IsNull() || (m != nullptr && m->arity == 1 && !dynamic.IsNull())) {
      args.push_back(b.argument.IsNull() ? dynamic : b.argument);
    }
    const CallResult r = CallMethod(*target, b.method, args);
    if (!r.ok) engine.log().Error("Interface binding " + BindingName(b) + " failed: " + r.error);
  }
}

void Canvas::Bind(Binder<Canvas>& b) {
  b.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

// Returns pixels per canvas unit. With a reference of 800x600 on a 1600x600 screen the ratios are
// 2 and 1: Expand takes the smaller, 1, so the whole reference area stays visible, while a blend
// at 0.5 averages the logarithms 1 and 0 and gives 2^0.5, about 1.41.
float Canvas::Scale(int screenWidth, int screenHeight) const {
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  // Logarithmic blend of the width and height ratios, so neither axis dominates.
  const float w = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // A match of 0 yields the width ratio alone, 1 the height ratio alone.
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

std::string SpriteFromTexture(std::string_view texture, Vec2 origin, Vec2 size, Vec2 pivot) {
  const auto number = [](float v) {
    std::ostringstream out;
    // Stream formatting drops trailing zeros, so 32.0 is written as 32 and the description stays
    // short, as in name[0,0 32x32 pivot 0.5,0.5].
    out << v;
    return out.str();
  };
  return std::string(texture) + "[" + number(origin.x) + "," + number(origin.y) + " " +
         number(size.x) + "x" + number(size.y) + " pivot " + number(pivot.x) + "," +
         number(pivot.y) + "]";
}

// Canvas coordinates count from the middle of the screen. At 800x600 pixels and scale 2, the point
// (600, 300) becomes (100, 0).
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPoint, int screenWidth, int screenHeight) {
  const float scale = canvas.Scale(screenWidth, screenHeight);
  return {(screenPoint.x - static_cast<float>(screenWidth) * 0.5f) / scale,
          (screenPoint.y - static_cast<float>(screenHeight) * 0.5f) / scale};
}

void RectTransform::Bind(Binder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

// Anchors are fractions of the parent, while sizeDelta and anchoredPosition are canvas units and
// need `scale` to become pixels. In a parent 800 wide at x 0, with scale 2 and pivot 0.5, anchors
// 0.5 and 0.5 with sizeDelta 100 give a width of 200 at x 300. Anchors 0 and 1 with sizeDelta -20
// stretch instead: width 760 at x 20, a margin of 20 pixels on both sides.
Rect RectTransform::PlaceIn(const Rect& parent, float scale) const {
  const float left = parent.x + parent.width * anchorMin.x;
  const float right = parent.x + parent.width * anchorMax.x;
  const float bottom = parent.y + parent.height * anchorMin.y;
  const float top = parent.y + parent.height * anchorMax.y;
  const float width = right - left + sizeDelta.x * scale;
  const float height = top - bottom + sizeDelta.y * scale;
  // The pivot point lies between the anchors at the pivot's fraction; the rectangle is then hung
  // around it, so a change of size grows it about that point.
  const float pivotX = left + (right - left) * pivot.x + anchoredPosition.x * scale;
  const float pivotY = bottom + (top - bottom) * pivot.y + anchoredPosition.y * scale;
  return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Vec2 RectTransform::CanvasCenter() const {
  const Engine* engine = gameObject().GetEngine();
  const Screen screen = engine != nullptr ? engine->screen() : Screen{};
  const Canvas* canvas = CanvasOf(gameObject());
  const std::optional<Rect> rect = ScreenRect(gameObject(), screen);
  // Off a canvas there is no screen rectangle to convert, so the raw anchored position is the
  // answer.
  if (canvas == nullptr || !rect) return anchoredPosition;
  return ScreenToCanvas(*canvas, rect->Center(), screen.width, screen.height);
}

// One step down the tree. A canvas ignores its parent and covers the screen, and a SafeArea swaps
// the parent's rectangle for the screen's safe part before its own RectTransform applies. An
// object without a RectTransform takes the frame whole, so plain grouping objects pass it on
// unchanged to their children.
Rect ChildRect(const GameObject& o, const Rect& parent, float scale, const Screen& screen) {
  if (o.GetComponent<Canvas>() != nullptr)
    return {0.f, 0.f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  const Rect frame = o.GetComponent<SafeArea>() != nullptr ? screen.SafeArea() : parent;
  const auto* rect = o.GetComponent<RectTransform>();
  return rect != nullptr ? rect->PlaceIn(frame, scale) : frame;
}

std::optional<Rect> ScreenRect(const GameObject& o, const Screen& screen) {
  const Canvas* canvas = CanvasOf(o);
  if (canvas == nullptr) return std::nullopt;
  std::vector<const GameObject*> chain;
  // Ends because CanvasOf found the canvas on `o` or on one of its ancestors. For the canvas
  // object itself the chain stays empty and the result is the full screen.
  for (const GameObject* p = &o; p != &canvas->gameObject(); p = p->Parent()) chain.push_back(p);
  const float scale = canvas->Scale(screen.width, screen.height);
  Rect rect = ChildRect(canvas->gameObject(), {}, scale, screen);
  // Walked backwards, from just below the canvas down to `o`, since each rectangle is placed
  // inside the one before it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    rect = ChildRect(**it, rect, scale, screen);
  return rect;
}

void Graphic::Bind(Binder<Graphic>& b) {
  b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Text::Bind(Binder<Text>& b) {
  b.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

void Image::Bind(Binder<Image>& b) {
  b.Base<Graphic>().Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}

void Selectable::Bind(Binder<Selectable>& b) { b.Field("interactable", &Selectable::interactable); }

bool Selectable::IsUsable() const { return interactable && IsActiveAndEnabled(); }

void Button::Bind(Binder<Button>& b) {
  // Registering Press as a method lets a binding name it, so one widget's event can press
  // another's button.
  b.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

bool Button::Press() {
  if (!IsUsable()) return false;
  // Selected before the handlers run, so a handler that selects something else has the last word.
  engine().ui().SetSelected(&gameObject());
  RunBindings(engine(), onClick, Value());
  return true;
}

void Slider::Bind(Binder<Slider>& b) {
  b.Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

void Slider::SetValueWithoutNotify(float v) {
  // The bounds may be set in either order; std::clamp is undefined when its lower bound exceeds
  // the upper.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // NaN and infinities leave the old value standing, as neither marks a usable position on the
  // slider.
  if (!std::isfinite(v)) return;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value = v;
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compares what was stored, not what was asked for: a slider already at its maximum of 10 runs
  // no bindings when set to 15. Without an engine the value still changes, but silently.
  if (value != before && gameObject().GetEngine() != nullptr) {
    RunBindings(engine(), onValueChanged, Value(value));
  }
}

void Toggle::Bind(Binder<Toggle>& b) {
  b.Base<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
  // Together with storing the state before the bindings run, this ends feedback: two toggles bound
  // to each other settle after one round instead of calling back and forth forever.
  if (isOn == on) return;
  isOn = on;
  if (gameObject().GetEngine() != nullptr) RunBindings(engine(), onValueChanged, Value(isOn));
}

void InputField::Bind(Binder<InputField>& b) {
  b.Base<Selectable>()
      .Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Method("TypeAndSubmit", &InputField::TypeAndSubmit)
      .Method("EndEdit", &InputField::EndEdit);
}

namespace {
// A byte inside a UTF-8 sequence, after its first.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts a UTF-8 text to at most `limit` code points, never inside a sequence.
std::string LimitCharacters(const std::string& s, int limit) {
  // Zero or a negative limit means no limit.
  if (limit <= 0) return s;
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(s[i])) {
      // The cut falls on the first byte of the character after the last one allowed, so the kept
      // character retains all its bytes. With a limit of 1, "éa" is cut at byte 2 and leaves "é".
      if (count == limit) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}
}  // namespace

// Replaces the whole text rather than adding to it. onEndEdit runs even when the text stays the
// same, onValueChanged only when it differs after the cut to the limit.
void InputField::TypeAndSubmit(const std::string& typed) {
  const std::string next = LimitCharacters(typed, characterLimit);
  const bool changed = next != text;
  text = next;
  if (gameObject().GetEngine() == nullptr) return;
  if (changed) RunBindings(engine(), onValueChanged, Value(text));
  EndEdit();
}

// Applies the keys one character at a time and returns true at Enter, dropping the keys after it.
// The whole batch causes at most one onValueChanged, and none if the text ends as it began.
bool InputField::TakeKeys(std::string_view keys) {
  const std::string before = text;
  bool entered = false;
  std::size_t i = 0;
  while (i < keys.size() && !entered) {
    const char c = keys[i];
    std::size_t end = i + 1;
    while (end < keys.size() && IsContinuation(keys[end])) ++end;
    if (c == '\b') {
      // One character, however many bytes it took.
      std::size_t cut = text.size();
      while (cut > 0 && IsContinuation(text[cut - 1])) --cut;
      // `cut` stands just after the character's first byte, so erasing starts one earlier. For
      // "aé", three bytes long, it steps from 3 to 2 and the erase from 1 leaves "a". On an empty
      // text the erase from 0 does nothing.
      text.erase(cut > 0 ? cut - 1 : 0);
    } else if (c == '\n' || c == '\r') {
      entered = true;
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      // In a full box the character is appended and cut off again at once, so the text stays as it
      // was.
      text = LimitCharacters(text + std::string(keys.substr(i, end - i)), characterLimit);
    }
    i = end;
  }
  if (text != before && gameObject().GetEngine() != nullptr)
    RunBindings(engine(), onValueChanged, Value(text));
  return entered;
}

void InputField::EndEdit() {
  if (gameObject().GetEngine() != nullptr) RunBindings(engine(), onEndEdit, Value(text));
}

void ActiveSwitch::Bind(Binder<ActiveSwitch>& b) {
  b.Field("target", &ActiveSwitch::target).Method("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool active) {
  // Without a target the switch acts on the object it sits on.
  GameObject* o = target ? target.get() : &gameObject();
  o->SetActive(active);
}

void ScrollRect::Bind(Binder<ScrollRect>& b) {
  b.Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

// `delta` is in canvas units, because PlaceIn multiplies anchoredPosition by the scale; a caller
// holding pixels has to divide first.
void ScrollRect::Scroll(Vec2 delta) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  if (horizontal) c->anchoredPosition.x += delta.x;
  if (vertical) c->anchoredPosition.y += delta.y;
}

// ---- events --------------------------------------------------------------------------------

namespace {

// The nearest widget at or above `o` that handles presses.
template <class T>
T* Handler(GameObject* o) {
  // A null start yields null, so callers can pass the result of a raycast that hit nothing.
  for (; o != nullptr; o = o->Parent()) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace

// The object's own canvas counts first, so a nested canvas governs its subtree with its own scale
// and sorting order.
const Canvas* CanvasOf(const GameObject& o) {
  for (const GameObject* p = &o; p != nullptr; p = p->Parent()) {
    if (const auto* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

namespace {

// Collects, in drawing order, the touch-taking objects under `p` in `o`'s subtree; `parent` is
// the rectangle `o` is placed in.
void CollectHits(const GameObject& o, const Rect& parent, float scale, const Screen& screen, Vec2 p,
                 std::vector<GameObject*>& hits) {
  // An inactive object hides its whole subtree from touches, whatever the state of its children.
  if (!o.ActiveSelf()) return;
  const Rect rect = ChildRect(o, parent, scale, screen);
  if (o.Layer() == GameObject::kUiLayer && o.GetComponent<Canvas>() == nullptr) {
    // A list shows its content only inside its own rectangle; what scrolled out is hidden.
    if (o.GetComponent<ScrollRect>() != nullptr && !rect.Contains(p)) return;
    const auto* graphic = o.GetComponent<Graphic>();
    // A hit needs a graphic that is enabled and takes raycasts, on an object with a RectTransform
    // of its own; one that merely inherits its parent's rectangle takes no touch.
    if (graphic != nullptr && o.GetComponent<RectTransform>() != nullptr &&
        graphic->raycastTarget && graphic->Enabled() && rect.Contains(p))
      hits.push_back(const_cast<GameObject*>(&o));
  }
  // Children come after their parent, as they are drawn over it. They are tested even when the
  // point lies outside the parent's rectangle, since only a list clips its content.
  for (const auto& child : o.Children()) {
    // A canvas inside a canvas takes touches in its own turn, by its own sorting order.
    if (child->GetComponent<Canvas>() == nullptr) CollectHits(*child, rect, scale, screen, p, hits);
  }
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Engine& engine, Vec2 screenPoint) const {
  std::vector<const Canvas*> canvases;
  engine.ForEachObject(false, [&](GameObject& o) {
    if (const auto* c = o.GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled())
      canvases.push_back(c);
    return true;
  });
  // Drawn lowest sorting order first, and later objects over earlier ones.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Screen& screen = engine.screen();
  std::vector<GameObject*> hits;
  for (const Canvas* canvas : canvases) {
    const GameObject& root = canvas->gameObject();
    const float scale = canvas->Scale(screen.width, screen.height);
    const Rect full = ChildRect(root, {}, scale, screen);
    // Starts at the children, so the canvas object itself is never among the hits.
    for (const auto& child : root.Children())
      if (child->GetComponent<Canvas>() == nullptr)
        CollectHits(*child, full, scale, screen, screenPoint, hits);
  }
  // Turns drawing order into topmost first, which Raycast relies on when it takes the front
  // element.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::Raycast(Engine& engine, Vec2 screenPoint) const {
  const std::vector<GameObject*> hits = RaycastAll(engine, screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::FirstTouchOffInterface(Engine& engine) const {
  const std::vector<Touch>& touches = engine.input().Touches();
  // False also when there is no touch at all, so a caller cannot read false as a touch on the
  // interface.
  return !touches.empty() && !IsOverInterface(engine, touches.front().position);
}

namespace {

// A press that meets no interface goes to the collider under it, as the main camera sees it.
void PressWorld(Engine& engine, Vec2 screenPoint) {
  const Camera* camera = Camera::Main(engine);
  if (camera == nullptr) return;
  const Ray ray =
      camera->ScreenPointToRay(screenPoint, engine.screen().width, engine.screen().height);
  // The far clip plane bounds the ray, so that a press does not reach colliders beyond what the
  // camera shows.
  if (GameObject* o = engine.physics().Raycast(ray.origin, ray.direction, camera->farClipPlane))
    engine.DeliverMouseDown(*o);
}

}  // namespace

namespace {

// The list drawn over the others: the last of the topmost canvas that shows one.
ScrollRect* TopmostList(Engine& engine) {
  ScrollRect* top = nullptr;
  int order = 0;
  engine.ForEachObject(false, [&](GameObject& o) {
    auto* list = o.GetComponent<ScrollRect>();
    const Canvas* canvas = list != nullptr ? CanvasOf(o) : nullptr;
    // Taking equal orders lets the later list win: among canvases ordered 2, 2, 1 the second is
    // chosen. The null test admits the first list even when its order is negative, below the
    // starting value of `order`.
    if (canvas != nullptr && list->Enabled() && canvas->IsActiveAndEnabled() &&
        (top == nullptr || canvas->sortingOrder >= order)) {
      top = list;
      order = canvas->sortingOrder;
    }
    return true;
  });
  return top;
}

// Arrow keys step the list on top, page keys move it by its own height.
void ScrollByKeys(Engine& engine) {
  const Input& input = engine.input();
  // Opposite keys pressed in the same frame cancel out.
  const int step = (input.GetKeyDown("DownArrow") ? 1 : 0) - (input.GetKeyDown("UpArrow") ? 1 : 0);
  const int page = (input.GetKeyDown("PageDown") ? 1 : 0) - (input.GetKeyDown("PageUp") ? 1 : 0);
  // Leaves before the search for a list, which walks the scene's objects, on frames without a
  // scroll key.
  if (step == 0 && page == 0) return;
  ScrollRect* list = TopmostList(engine);
  if (list == nullptr) return;
  // The list lies on a canvas (TopmostList picks no other), so it has a place on screen.
  const Screen& screen = engine.screen();
  // Pixels divided by the scale give canvas units, as Scroll expects: a list 600 pixels high at
  // scale 2 pages by 300.
  const float height = ScreenRect(list->gameObject(), screen)->height /
                       CanvasOf(list->gameObject())->Scale(screen.width, screen.height);
  list->Scroll({0.f, static_cast<float>(step) * list->scrollSensitivity +
                         static_cast<float>(page) * height});
}

}  // namespace

// Scrolling comes first, then touches, then typed text. Text goes last so that a touch which
// starts or ends an edit in this frame already decides which box, if any, receives the keys.
void EventSystem::Process(Engine& engine) {
  // A wheel step up brings what lies above into view, so the content moves down.
  if (const float wheel = engine.input().GetAxis("Mouse ScrollWheel"); wheel != 0.f) {
    if (ScrollRect* scroll =
            Handler<ScrollRect>(Raycast(engine, engine.input().PointerPosition()))) {
      scroll->Scroll({0.f, -wheel * scroll->scrollSensitivity});
    }
  }
  ScrollByKeys(engine);
  for (const Touch& t : engine.input().Touches()) {
    if (t.fingerId != 0) continue;  // the interface follows the first finger only
    switch (t.phase) {
      case TouchPhase::Began: {
        GameObject* hit = Raycast(engine, t.position);
        // A press anywhere but on the box being typed into ends the edit first.
        if (editing_ && Handler<InputField>(hit) != editing_.get()) EndEditing();
        if (hit == nullptr) PressWorld(engine, t.position);
        // Remembered for the release, which counts as a click only if it meets the same widget.
        // The list is noted separately, so a press on a button inside a list can scroll it as
        // well.
        pressed_ = hit;
        dragging_ = Handler<ScrollRect>(hit);
        if (auto* slider = Handler<Slider>(hit); slider != nullptr && slider->IsUsable()) {
          const std::optional<Rect> rect = ScreenRect(slider->gameObject(), engine.screen());
          // Guards the division below against a slider of no width.
          if (rect && rect->width > 0.f) {
            // Position along the width as a fraction: a touch at x 150 on a slider at x 100, 200
            // wide, gives 0.25, which is 2.5 in a range of 0 to 10. The clamp keeps a touch on a
            // child that sticks out within the range.
            const float f = std::clamp((t.position.x - rect->x) / rect->width, 0.f, 1.f);
            slider->SetValue(slider->minValue + (slider->maxValue - slider->minValue) * f);
          }
        }
        break;
      }
      case TouchPhase::Moved:
        if (ScrollRect* scroll = dragging_.get()) {
          if (const Canvas* canvas = CanvasOf(scroll->gameObject())) {
            // Converts the finger's pixels to canvas units so the content keeps pace with it: 30
            // pixels at scale 2 move it 15 units, which are drawn as 30 pixels again.
            scroll->Scroll(t.deltaPosition *
                           (1.f / canvas->Scale(engine.screen().width, engine.screen().height)));
          }
        }
        break;
      case TouchPhase::Ended: {
        GameObject* down = pressed_.get();
        // Cleared before any handler runs, so the press is already over for code that a click sets
        // off.
        pressed_ = nullptr;
        dragging_ = nullptr;
        if (down == nullptr) break;
        GameObject* up = Raycast(engine, t.position);
        // Both ends climb to their nearest button, so pressing its label and releasing on its icon
        // still counts, while sliding off cancels. Press checks usability itself; an unusable
        // button still claims the release, and no toggle or box above it is tried.
        if (auto* button = Handler<Button>(down);
            button != nullptr && button == Handler<Button>(up)) {
          button->Press();
        } else if (auto* toggle = Handler<Toggle>(down);
                   toggle != nullptr && toggle == Handler<Toggle>(up) && toggle->IsUsable()) {
          SetSelected(&toggle->gameObject());
          toggle->SetIsOn(!toggle->isOn);
        } else if (auto* field = Handler<InputField>(down);
                   field != nullptr && field == Handler<InputField>(up) && field->IsUsable()) {
          BeginEditing(*field);
        }
        break;
      }
      case TouchPhase::Canceled:
        // A cancelled touch forgets the press without clicking anything; an edit in progress goes
        // on.
        pressed_ = nullptr;
        dragging_ = nullptr;
        break;
      case TouchPhase::Stationary: break;
    }
  }
  // A box hidden or switched off while typed into stops taking keys, without ending an edit
  // on a screen that has gone.
  if (editing_ && !editing_->IsUsable()) editing_ = nullptr;
  if (InputField* field = editing_.get();
      field != nullptr && !engine.input().InputString().empty()) {
    // If a handler run by TakeKeys has already ended the edit, editing_ is null and EndEditing
    // does nothing, so onEndEdit is not run twice.
    if (field->TakeKeys(engine.input().InputString())) EndEditing();
  }
}

void EventSystem::BeginEditing(InputField& field) {
  SetSelected(&field.gameObject());
  editing_ = &field;
}

void EventSystem::EndEditing() {
  InputField* field = editing_.get();
  // Cleared before EndEdit runs its bindings, so a handler that comes back here finds no edit to
  // end and cannot loop.
  editing_ = nullptr;
  if (field != nullptr) field->EndEdit();
}

}  // namespace tdk::ui
