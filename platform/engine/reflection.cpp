/*
 * Reads and writes component fields and calls methods by name. GetField, SetField and CallMethod
 * ask the component's ClassInfo for an entry and run the function stored in it, which works
 * through an untyped pointer. The setters defined here convert the value first and apply it only
 * if it fits; SetField turns a refusal into an error text. Transform poses have their own fixed
 * table, reached through TransformField.
 */
#include "platform/engine/reflection.h"

#include <algorithm>
#include <cmath>

namespace tdk {

// The count must match exactly. A bad element part way returns false with the earlier elements of
// `out` already overwritten, so callers must not use it then.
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
  // Starts at full so that a list of three leaves alpha opaque: [10, 20, 30] gives 10, 20, 30,
  // 255.
  std::uint8_t channels[4] = {255, 255, 255, 255};
  for (std::size_t i = 0; i < list->size(); ++i) {
    double d = 0;
    // The negated range also refuses NaN, which fails both comparisons. It keeps the rounded
    // result inside a byte: 254.6 becomes 255, while 255.2 is rejected before rounding.
    if (!(*list)[i].ToDouble(d) || !(d >= 0.0 && d <= 255.0)) return false;
    channels[i] = static_cast<std::uint8_t>(std::lround(d));
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

namespace {

// Written as a script writes it: the hooks of the switch run.
const FieldInfo kEnabledField{
    "enabled", [](const void* c) { return Value(static_cast<const Component*>(c)->Enabled()); },
    [](void* c, const Value& v) {
      bool on = false;
      if (!Codec<bool>::FromValue(v, on)) return false;
      static_cast<Component*>(c)->SetEnabled(on);
      return true;
    }};

// A pose written from outside must keep the transform usable: finite numbers only, and a
// rotation of some length (made unit, as every rotation in the engine is).
std::optional<Vec3> FiniteVec3(const Value& v) {
  Vec3 out;
  if (!Codec<Vec3>::FromValue(v, out)) return std::nullopt;
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) return std::nullopt;
  return out;
}

std::optional<Quat> UnitQuat(const Value& v) {
  Quat q;
  if (!Codec<Quat>::FromValue(v, q)) return std::nullopt;
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // A NaN or infinite component makes the length non-finite, and the lower bound avoids dividing
  // by almost zero. For (0, 0, 0, 2) the length is 2 and the result (0, 0, 0, 1).
  if (!std::isfinite(length) || length < 1e-6f) return std::nullopt;
  return Quat{q.x / length, q.y / length, q.z / length, q.w / length};
}

// Without `set` the entry's setter stays empty, which marks the field read-only. Both functions
// cast the untyped pointer straight to Transform, so callers must pass the address of a Transform.
FieldInfo PoseField(std::string name, Value (*get)(const Transform&),
                    bool (*set)(Transform&, const Value&) = nullptr) {
  FieldInfo f{
      std::move(name), [get](const void* t) { return get(*static_cast<const Transform*>(t)); }, {}};
  if (set != nullptr)
    f.set = [set](void* t, const Value& v) { return set(*static_cast<Transform*>(t), v); };
  return f;
}

// `apply` runs only when `parse` yields a value, so a refused value leaves the transform
// untouched.
template <class Parse, class Apply>
bool Write(const Value& v, Parse parse, Apply apply) {
  const auto parsed = parse(v);
  if (parsed) apply(*parsed);
  return parsed.has_value();
}

// Built on first use and constant afterwards, so pointers to its entries stay valid. Entries named
// local read and write the members directly; the other writable ones go through Transform's
// accessors.
const std::vector<FieldInfo>& TransformFields() {
  static const std::vector<FieldInfo> fields = {
      PoseField(
          "position", [](const Transform& t) { return Codec<Vec3>::ToValue(t.Position()); },
          [](Transform& t, const Value& v) {
            return Write(v, FiniteVec3, [&](Vec3 p) { t.SetPosition(p); });
          }),
      PoseField(
          "localPosition", [](const Transform& t) { return Codec<Vec3>::ToValue(t.localPosition); },
          [](Transform& t, const Value& v) {
            return Write(v, FiniteVec3, [&](Vec3 p) { t.localPosition = p; });
          }),
      PoseField(
          "eulerAngles",
          [](const Transform& t) { return Codec<Vec3>::ToValue(t.Rotation().EulerAngles()); },
          [](Transform& t, const Value& v) {
            return Write(v, FiniteVec3, [&](Vec3 d) { t.SetRotation(Quat::Euler(d)); });
          }),
      PoseField(
          "localEulerAngles",
          [](const Transform& t) { return Codec<Vec3>::ToValue(t.localRotation.EulerAngles()); },
          [](Transform& t, const Value& v) {
            return Write(v, FiniteVec3, [&](Vec3 d) { t.localRotation = Quat::Euler(d); });
          }),
      PoseField(
          "rotation", [](const Transform& t) { return Codec<Quat>::ToValue(t.Rotation()); },
          [](Transform& t, const Value& v) {
            return Write(v, UnitQuat, [&](Quat q) { t.SetRotation(q); });
          }),
      PoseField(
          "localRotation", [](const Transform& t) { return Codec<Quat>::ToValue(t.localRotation); },
          [](Transform& t, const Value& v) {
            return Write(v, UnitQuat, [&](Quat q) { t.localRotation = q; });
          }),
      PoseField(
          "localScale", [](const Transform& t) { return Codec<Vec3>::ToValue(t.localScale); },
          [](Transform& t, const Value& v) {
            return Write(v, FiniteVec3, [&](Vec3 s) { t.localScale = s; });
          }),
      PoseField("forward", [](const Transform& t) { return Codec<Vec3>::ToValue(t.Forward()); }),
      PoseField("right", [](const Transform& t) { return Codec<Vec3>::ToValue(t.Right()); }),
      PoseField("up", [](const Transform& t) { return Codec<Vec3>::ToValue(t.Up()); }),
      PoseField("lossyScale",
                [](const Transform& t) { return Codec<Vec3>::ToValue(t.World().scale); }),
  };
  return fields;
}

}  // namespace

const FieldInfo* TransformField(std::string_view name) {
  for (const FieldInfo& f : TransformFields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const FieldInfo* ClassInfo::Field(std::string_view name) const {
  // Last declaration wins, so a class can redeclare a base field.
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  // Tried last, so a class that declares its own `enabled` field hides this common one.
  return name == kEnabledField.name ? &kEnabledField : nullptr;
}

const MethodInfo* ClassInfo::Method(std::string_view name) const {
  // Backwards as in Field, so the last method declared under a name wins.
  for (auto it = methods_.rbegin(); it != methods_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

// Searches `bases_` as a flat list without climbing from base to base, so an indirect base matches
// only if listed there.
bool ClassInfo::IsA(std::string_view name) const {
  return name_ == name || std::find(bases_.begin(), bases_.end(), name) != bases_.end();
}

std::optional<Value> GetField(const Component& c, std::string_view field) {
  const FieldInfo* f = c.Info().Field(field);
  if (f == nullptr) return std::nullopt;
  // Passed as a Component address because kEnabledField casts back to that type; a derived pointer
  // could hold a different address under multiple inheritance.
  return f->get(static_cast<const void*>(&c));
}

// The returned text is the error; nullopt means the value was written.
std::optional<std::string> SetField(Component& c, std::string_view field, const Value& value) {
  const FieldInfo* f = c.Info().Field(field);
  if (f == nullptr) {
    return std::string(c.Info().Name()) + " has no field '" + std::string(field) + "'";
  }
  // Must come before the call below, since a read-only field has no setter to run.
  if (!f->set) return std::string(c.Info().Name()) + "." + f->name + " is read-only";
  if (!f->set(static_cast<void*>(&c), value)) {
    return std::string("value (") + value.KindName() + ") does not fit " +
           std::string(c.Info().Name()) + "." + f->name;
  }
  return std::nullopt;
}

// An unknown name comes back in the result's `error`; checking `args` is left to the method's own
// `call`.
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
