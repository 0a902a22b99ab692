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

// The answer of a widget a request used: whether it was usable, and its state after.
Json UsedWidget(const GameObject& o, bool usable) {
  Json ok = Ok();
  ok["done"] = usable;
  ok.update(WidgetState(o));
  return ok;
}

Json Press(Session& session, const Json& request) {
  ui::Button* button = nullptr;
  if (request.contains("path")) {
    button = NeedPath(session.engine, request).GetComponent<ui::Button>();
    if (button == nullptr) throw Refusal("no button at " + request["path"].get<std::string>());
  } else {
    const std::string binding = NeedText(request, "binding");
    const std::string name = request.contains("name") ? NeedText(request, "name") : "";
    button = FindBoundButton(session.engine, binding, name);
    if (button == nullptr) throw Refusal("no button bound to " + binding);
  }
  Json ok = Ok();
  ok["pressed"] = button->Press();
  return ok;
}

Json Type(Session& session, const Json& request) {
  GameObject& o = NeedPath(session.engine, request);
  const std::string text = NeedText(request, "text");
  auto* field = o.GetComponent<ui::InputField>();
  if (field == nullptr) throw Refusal("no text box at " + o.Path());
  const bool usable = field->IsUsable();
  if (usable) field->TypeAndSubmit(text);
  return UsedWidget(o, usable);
}

Json Slide(Session& session, const Json& request) {
  GameObject& o = NeedPath(session.engine, request);
  const double value = NeedNumber(request, "value");
  auto* slider = o.GetComponent<ui::Slider>();
  if (slider == nullptr) throw Refusal("no slider at " + o.Path());
  const bool usable = slider->IsUsable();
  if (usable) slider->SetValue(static_cast<float>(value));
  return UsedWidget(o, usable);
}

Json Toggle(Session& session, const Json& request) {
  GameObject& o = NeedPath(session.engine, request);
  const bool on = NeedBool(request, "on");
  auto* toggle = o.GetComponent<ui::Toggle>();
  if (toggle == nullptr) throw Refusal("no toggle at " + o.Path());
  const bool usable = toggle->IsUsable();
  if (usable) toggle->SetIsOn(on);
  return UsedWidget(o, usable);
}

Json Buttons(Session& session, const Json&) {
  Json list = Json::array();
  session.engine.ForEachObject(true, [&](GameObject& o) {
    if (const auto* b = o.GetComponent<ui::Button>()) {
      Json bindings = Json::array();
      for (const ui::Binding& bind : b->onClick) bindings.push_back(ui::BindingName(bind));
      list.push_back({{"path", o.Path()},
                      {"name", o.Name()},
                      {"active", o.ActiveInHierarchy()},
                      {"interactable", b->interactable},
                      {"bindings", bindings}});
    }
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
  ok["fits"] = TextsFit(o, engine.screen());
  return ok;
}

Json Hit(Session& session, const Json& request) {
  Engine& engine = session.engine;
  const Vec2 at{static_cast<float>(NeedNumber(request, "x")),
                static_cast<float>(NeedNumber(request, "y"))};
  Json under = Json::array();
  for (const GameObject* o : engine.ui().RaycastAll(engine, at)) under.push_back(o->Path());
  Json ok = Ok();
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
