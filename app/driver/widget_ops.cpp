// The interface's widgets: press, type, slide, toggle, buttons, widget, hit.

#include <array>

#include "app/button_lookup.h"
#include "app/driver/op_table.h"
#include "app/driver/request.h"
#include "app/driver/targets.h"
#include "app/driver/values.h"
#include "platform/engine/ui.h"

namespace tdk::driver {

namespace {

// Uses the widget W at `o` by `use` when it is usable; refused when `o` has none. The answer
// tells whether it was usable, and its state after.
template <class W, class Use>
Json UseWidget(const GameObject& o, const char* kind, Use use) {
  auto* widget = o.GetComponent<W>();
  if (widget == nullptr) throw Refusal(std::string("no ") + kind + " at " + o.Path());
  // Read before the action, which may itself change it. An unusable widget is not refused: the
  // answer has "done" false and nothing was changed.
  const bool usable = widget->IsUsable();
  if (usable) use(*widget);
  Json ok = Ok();
  ok["done"] = usable;
  // Read after `use`, so the answer shows the new text or value. None of the keys merged in is
  // "ok" or "done", so those two survive.
  ok.update(WidgetState(o));
  return ok;
}

Json Press(Session& session, const Json& request) {
  ui::Button* button = nullptr;
  // A "path" goes before a "binding", and "binding" is then not read. By path a hidden button is
  // found too.
  if (request.contains("path")) {
    button = NeedPath(session.engine, request).GetComponent<ui::Button>();
    // NeedPath has already made sure that "path" is a text, so get cannot fail here.
    if (button == nullptr) throw Refusal("no button at " + request["path"].get<std::string>());
  } else {
    const std::string binding = NeedText(request, "binding");
    const std::string name = request.contains("name") ? NeedText(request, "name") : "";
    button = FindBoundButton(session.engine, binding, name);
    if (button == nullptr) throw Refusal("no button bound to " + binding);
  }
  Json ok = Ok();
  // "ok" says only that a button was found; what came of the press is in "pressed".
  ok["pressed"] = button->Press();
  return ok;
}

Json Type(Session& session, const Json& request) {
  const GameObject& o = NeedPath(session.engine, request);
  // Read before the widget is touched, so a request without a proper "text" is refused with
  // nothing typed. Slide and Toggle keep the same order.
  const std::string text = NeedText(request, "text");
  return UseWidget<ui::InputField>(o, "text box",
                                   [&](ui::InputField& field) { field.TypeAndSubmit(text); });
}

Json Slide(Session& session, const Json& request) {
  const GameObject& o = NeedPath(session.engine, request);
  const double value = NeedNumber(request, "value");
  return UseWidget<ui::Slider>(
      o, "slider", [&](ui::Slider& slider) { slider.SetValue(static_cast<float>(value)); });
}

Json Toggle(Session& session, const Json& request) {
  const GameObject& o = NeedPath(session.engine, request);
  // The request gives the state wanted and does not flip the present one, so it can be repeated
  // without switching back.
  const bool on = NeedBool(request, "on");
  return UseWidget<ui::Toggle>(o, "toggle", [&](ui::Toggle& toggle) { toggle.SetIsOn(on); });
}

Json Buttons(Session& session, const Json&) {
  Json list = Json::array();
  // Hidden objects are walked as well; "active" in each entry tells them apart.
  session.engine.ForEachObject(true, [&](GameObject& o) {
    if (const auto* b = o.GetComponent<ui::Button>()) {
      // Created as an array so that a button without bindings lists [] and not null.
      Json bindings = Json::array();
      for (const ui::Binding& bind : b->onClick) bindings.push_back(ui::BindingName(bind));
      list.push_back({{"path", o.Path()},
                      {"name", o.Name()},
                      {"active", o.ActiveInHierarchy()},
                      {"interactable", b->interactable},
                      {"bindings", bindings}});
    }
    // Returning true keeps the walk going to the last object, where a search would stop at its
    // first hit.
    return true;
  });
  Json ok = Ok();
  ok["buttons"] = list;
  return ok;
}

Json Widget(Session& session, const Json& request) {
  const Engine& engine = session.engine;
  GameObject& o = NeedPath(session.engine, request);
  Json ok = Ok();
  ok.update(WidgetState(o));
  ok["rect"] = RectJson(ui::ScreenRect(o, engine.screen()));
  // Takes in the shown texts below `o` as well, whereas the state merged above is that of `o`
  // alone.
  ok["fits"] = TextsFit(o, engine.screen());
  return ok;
}

Json Hit(Session& session, const Json& request) {
  Engine& engine = session.engine;
  // Braces evaluate their items from left to right, so a request lacking both coordinates is
  // refused for "x".
  const Vec2 at{static_cast<float>(NeedNumber(request, "x")),
                static_cast<float>(NeedNumber(request, "y"))};
  Json under = Json::array();
  // The order RaycastAll gives is kept, and its first object becomes "path" below.
  for (const GameObject* o : engine.ui().RaycastAll(engine, at)) under.push_back(o->Path());
  Json ok = Ok();
  // front() may not be called on an empty array, hence the test; a point with nothing under it
  // answers null.
  ok["path"] = under.empty() ? Json() : under.front();
  ok["under"] = under;
  return ok;
}

constexpr std::array kOps{Op{"press", Press},   Op{"type", Type},       Op{"slide", Slide},
                          Op{"toggle", Toggle}, Op{"buttons", Buttons}, Op{"widget", Widget},
                          Op{"hit", Hit}};

}  // namespace

std::span<const Op> WidgetOps() { return kOps; }

}  // namespace tdk::driver
