/*
 * Turns the game's values, rectangles and widgets into JSON for answers, and JSON from a request
 * into values the engine takes. ValueJson and ValueFromJson recurse through lists and records;
 * objects and components go out through ObjectJson, which adds what WidgetState finds. The two
 * directions do not mirror each other: an object goes out as a description with several keys,
 * which would be read back as a record, and comes in as a target.
 */
#include "app/driver/values.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/driver/request.h"
#include "app/driver/targets.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/ui.h"

namespace tdk::driver {

namespace {

Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

Json ObjectJson(const GameObject& o) {
  Json out = {
      {"path", o.Path()}, {"active", o.ActiveSelf()}, {"activeInHierarchy", o.ActiveInHierarchy()}};
  // Held in a variable because items() refers to the JSON it walks; a temporary could be destroyed
  // before the loop runs.
  const Json state = WidgetState(o);
  for (auto& [key, value] : state.items()) {
    // WidgetState gives null for each property the object lacks. Dropping those leaves a plain
    // object with its path and its two activity flags.
    if (!value.is_null()) out[key] = value;
  }
  return out;
}

}  // namespace

Json RectJson(const std::optional<Rect>& r) {
  if (!r) return nullptr;
  return Json::array({ShortestDouble(r->x), ShortestDouble(r->y), ShortestDouble(r->width),
                      ShortestDouble(r->height)});
}

Json TextsFit(const GameObject& o, const Screen& screen) {
  // Starts as null, which remains the answer when no text is measured.
  Json fits;
  o.Walk([&](const GameObject& w) {
    if (!w.ActiveInHierarchy()) return false;
    if (const auto* text = w.GetComponent<ui::Text>(); text != nullptr && text->Enabled()) {
      // The first text measured replaces the null with its own result, and from then on a single
      // false decides: true, false, true gives false. A text without a layout changes nothing.
      if (const auto layout = ui::LayOutOnScreen(*text, screen))
        fits = (fits.is_null() || fits.get<bool>()) && layout->fits;
    }
    return true;
  });
  return fits;
}

// Looks only at components on `o` itself, so a label on a child object does not appear as its
// text. The keys are the same for every object, with null for what it lacks.
Json WidgetState(const GameObject& o) {
  Json state = Json::object();
  const auto* text = o.GetComponent<ui::Text>();
  const auto* input = o.GetComponent<ui::InputField>();
  const auto* graphic = o.GetComponent<ui::Graphic>();
  const auto* selectable = o.GetComponent<ui::Selectable>();
  const auto* slider = o.GetComponent<ui::Slider>();
  const auto* toggle = o.GetComponent<ui::Toggle>();
  const auto* canvas = o.GetComponent<ui::Canvas>();
  // A text box's own content goes before a ui::Text on the same object.
  state["text"] = input != nullptr  ? Json(input->text)
                  : text != nullptr ? Json(text->text)
                                    : Json();
  state["interactable"] = selectable != nullptr ? Json(selectable->interactable) : Json();
  // The kind of "value" depends on the widget: a number from a slider, true or false from a
  // toggle. The slider wins if both are there.
  state["value"] = slider != nullptr   ? Json(ShortestDouble(slider->value))
                   : toggle != nullptr ? Json(toggle->isOn)
                                       : Json();
  state["color"] = graphic != nullptr ? ColorJson(graphic->color) : Json();
  // "enabled" speaks for one component: the selectable, else the graphic, else the canvas, which
  // may itself be null. The casts give the branches a common pointer type.
  const Component* primary = selectable != nullptr ? static_cast<const Component*>(selectable)
                             : graphic != nullptr  ? static_cast<const Component*>(graphic)
                                                   : static_cast<const Component*>(canvas);
  state["enabled"] = primary != nullptr ? Json(primary->Enabled()) : Json();
  // A box being typed into takes the keyboard's text.
  state["editing"] = input != nullptr
                         ? Json(o.GetEngine() != nullptr && o.GetEngine()->ui().Editing() == input)
                         : Json();
  return state;
}

Json ValueJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        // The branches are chosen at compile time, because code such as x->Info() would not
        // compile for the other types a Value can hold.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, GameObject*>) {
          return x != nullptr ? ObjectJson(*x) : Json();
        } else if constexpr (std::is_same_v<T, Component*>) {
          if (x == nullptr) return nullptr;
          Json out = ObjectJson(x->gameObject());
          // Added to the owner's description so that a component can be told from the object it
          // sits on.
          out["component"] = std::string(x->Info().Name());
          return out;
        } else if constexpr (std::is_same_v<T, Value::List>) {
          Json out = Json::array();
          for (const Value& item : x) out.push_back(ValueJson(item));
          return out;
        } else if constexpr (std::is_same_v<T, Value::Record>) {
          Json out = Json::object();
          for (const RecordField& f : x) out[f.name] = ValueJson(f.value);
          return out;
        } else if constexpr (std::is_same_v<T, double>) {
          // JSON has no way to write NaN or infinity, so both are answered as null.
          return std::isfinite(x) ? Json(x) : Json();
        } else {
          return x;
        }
      },
      v.data);
}

Value ValueFromJson(Engine& engine, const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return Value();
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer: return Value(j.get<std::int64_t>());
    // Parsed whole numbers without a minus sign arrive as unsigned, so a plain 5 comes this way.
    // The value is passed on as a signed 64-bit number, and one above 9223372036854775807 would
    // not fit.
    case Json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw Refusal("number too large");
      }
      return Value(static_cast<std::int64_t>(u));
    }
    case Json::value_t::number_float: return Value(j.get<double>());
    case Json::value_t::string: return Value(j.get<std::string>());
    case Json::value_t::array: {
      Value::List list;
      // A refusal in any nested item leaves the whole conversion, so no partly filled list is
      // returned.
      for (const Json& item : j) list.push_back(ValueFromJson(engine, item));
      return Value(std::move(list));
    }
    case Json::value_t::object: {
      if (j.contains("path") || j.contains("tag") || j.contains("name") ||
          j.contains("component")) {
        // The size tells a target from a record. {"path": "A/B", "nth": 1} has 2 keys against 1 +
        // 1 and is looked up; {"name": "x", "price": 3} has 2 against 1 and stays a record, as
        // does an object with two naming keys. A record whose only field is "name" is therefore
        // taken as a target.
        const std::size_t qualifiers = j.count("inactive") + j.count("nth");
        if (j.size() == 1 + qualifiers) return Value(&NeedObject(engine, j));
      }
      Value::Record record;
      for (auto& [key, value] : j.items()) record.push_back({key, ValueFromJson(engine, value)});
      return Value(std::move(record));
    }
    default: throw Refusal("unsupported value");
  }
}

}  // namespace tdk::driver
