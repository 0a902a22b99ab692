#include "platform/engine/reflection.h"

#include <algorithm>
#include <cmath>

namespace tdk {

bool NumbersFromValue(const Value& v, float* out, std::size_t count) {
  const auto* list = v.As<Value::List>();
  if (list == nullptr || list->size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    double d = 0;
    if (!(*list)[i].ToDouble(d)) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

Value NumbersToValue(const float* in, std::size_t count) {
  Value::List out;
  for (std::size_t i = 0; i < count; ++i) out.emplace_back(static_cast<double>(in[i]));
  return Value(std::move(out));
}

Value Codec<Color>::ToValue(const Color& c) {
  return Value(Value::List{Value(int{c.r}), Value(int{c.g}), Value(int{c.b}), Value(int{c.a})});
}

bool Codec<Color>::FromValue(const Value& v, Color& out) {
  const auto* list = v.As<Value::List>();
  if (list == nullptr || (list->size() != 3 && list->size() != 4)) return false;
  std::uint8_t channels[4] = {255, 255, 255, 255};
  for (std::size_t i = 0; i < list->size(); ++i) {
    double d = 0;
    if (!(*list)[i].ToDouble(d) || !(d >= 0.0 && d <= 255.0)) return false;
    channels[i] = static_cast<std::uint8_t>(std::lround(d));
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

const FieldInfo* ClassInfo::Field(std::string_view name) const {
  // Last declaration wins, so a class can redeclare a base field.
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

const MethodInfo* ClassInfo::Method(std::string_view name) const {
  for (auto it = methods_.rbegin(); it != methods_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

bool ClassInfo::IsA(std::string_view name) const {
  return name_ == name || std::find(bases_.begin(), bases_.end(), name) != bases_.end();
}

std::optional<Value> GetField(const Component& c, std::string_view field) {
  const FieldInfo* f = c.Info().Field(field);
  if (f == nullptr) return std::nullopt;
  return f->get(static_cast<const void*>(&c));
}

std::optional<std::string> SetField(Component& c, std::string_view field, const Value& value) {
  const FieldInfo* f = c.Info().Field(field);
  if (f == nullptr) {
    return std::string(c.Info().Name()) + " has no field '" + std::string(field) + "'";
  }
  if (!f->set(static_cast<void*>(&c), value)) {
    return std::string("value (") + value.KindName() + ") does not fit " +
           std::string(c.Info().Name()) + "." + f->name;
  }
  return std::nullopt;
}

CallResult CallMethod(Component& c, std::string_view method, const std::vector<Value>& args) {
  const MethodInfo* m = c.Info().Method(method);
  if (m == nullptr) {
    CallResult out;
    out.error = std::string(c.Info().Name()) + " has no operation '" + std::string(method) + "'";
    return out;
  }
  return m->call(c, args);
}

}  // namespace tdk
