#pragma once
// The bind table: every component class names its designer-facing fields and operations
// once, by member pointer. Scene assembly, interface bindings, delayed calls, the driver and
// Instantiate's reference remapping all go through it.
//
//   class menu : public Behaviour<menu> {
//    public:
//     static constexpr std::string_view kTypeName = "menu";
//     static void Bind(Binder<menu>& b) {
//       b.Field("currentmap", &menu::currentmap).Method("Girdi", &menu::Girdi);
//     }
//   };

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/value.h"

namespace tdk {

template <class T>
struct Codec;

/// A plain record type (such as a catalogue entry) declares `static void Bind(RecordBinder&)`.
template <class S>
class RecordBinder;

template <class T>
concept BoundRecord = requires(RecordBinder<T>& b) {
  T::Bind(b);
};

// Converts between a field's C++ type and a Value. FromValue returns false when the value
// does not fit the type (wrong kind, out of range); the field is then left unchanged.
template <class T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)struct Codec<T> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const T& v) { return Value(static_cast<std::int64_t>(v)); }
  static bool FromValue(const Value& v, T& out) {
    std::int64_t i = 0;
    if (!v.ToInt(i)) return false;
    if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 &&
         static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      return false;
    out = static_cast<T>(i);
    return true;
  }
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const T& v) { return Value(static_cast<std::int64_t>(v)); }
  static bool FromValue(const Value& v, T& out) {
    std::underlying_type_t<T> raw{};
    if (!Codec<std::underlying_type_t<T>>::FromValue(v, raw)) return false;
    out = static_cast<T>(raw);
    return true;
  }
};

template <>
struct Codec<bool> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(bool v) { return Value(v); }
  static bool FromValue(const Value& v, bool& out) {
    if (const bool* b = v.As<bool>()) {
      out = *b;
      return true;
    }
    return false;
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const T& v) { return Value(v); }
  static bool FromValue(const Value& v, T& out) {
    double d = 0;
    if (!v.ToDouble(d)) return false;
    out = static_cast<T>(d);
    return true;
  }
};

template <>
struct Codec<std::string> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const std::string& v) { return Value(v); }
  static bool FromValue(const Value& v, std::string& out) {
    if (const auto* s = v.As<std::string>()) {
      out = *s;
      return true;
    }
    return false;
  }
};

// Fixed-size numeric tuples travel as lists of numbers.
bool NumbersFromValue(const Value& v, float* out, std::size_t count);
Value NumbersToValue(const float* in, std::size_t count);

template <>
struct Codec<Vec2> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const Vec2& v) { return NumbersToValue(&v.x, 2); }
  static bool FromValue(const Value& v, Vec2& out) {
    float f[2];
    if (!NumbersFromValue(v, f, 2)) return false;
    out = {f[0], f[1]};
    return true;
  }
};

template <>
struct Codec<Vec3> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const Vec3& v) {
    const float f[3] = {v.x, v.y, v.z};
    return NumbersToValue(f, 3);
  }
  static bool FromValue(const Value& v, Vec3& out) {
    float f[3];
    if (!NumbersFromValue(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }
};

/// Rotations travel as [x, y, z, w].
template <>
struct Codec<Quat> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const Quat& q) {
    const float f[4] = {q.x, q.y, q.z, q.w};
    return NumbersToValue(f, 4);
  }
  static bool FromValue(const Value& v, Quat& out) {
    float f[4];
    if (!NumbersFromValue(v, f, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

/// Colours travel as [r, g, b, a], each 0-255.
template <>
struct Codec<Color> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const Color& c);
  static bool FromValue(const Value& v, Color& out);
};

template <>
struct Codec<Ref<GameObject>> {
  static constexpr bool kHoldsRefs = true;
  static Value ToValue(const Ref<GameObject>& r) { return Value(r.get()); }
  static bool FromValue(const Value& v, Ref<GameObject>& out) {
    if (v.IsNull()) {
      out = nullptr;
      return true;
    }
    if (auto* const* o = v.As<GameObject*>()) {
      out = *o;
      return true;
    }
    if (auto* const* c = v.As<Component*>()) {
      out = &(*c)->gameObject();
      return true;
    }
    return false;
  }
};

template <class T>
requires std::derived_from<T, Component>
struct Codec<Ref<T>> {
  static constexpr bool kHoldsRefs = true;
  static Value ToValue(const Ref<T>& r) { return Value(static_cast<Component*>(r.get())); }
  static bool FromValue(const Value& v, Ref<T>& out) {
    if (v.IsNull()) {
      out = nullptr;
      return true;
    }
    if (auto* const* c = v.As<Component*>()) {
      if (T* t = dynamic_cast<T*>(*c)) {
        out = t;
        return true;
      }
      return false;
    }
    // An object stands for its first component of the field's type.
    if (auto* const* o = v.As<GameObject*>()) {
      if (T* t = (*o)->GetComponent<T>()) {
        out = t;
        return true;
      }
    }
    return false;
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static constexpr bool kHoldsRefs = Codec<T>::kHoldsRefs;
  static Value ToValue(const std::vector<T>& list) {
    Value::List out;
    out.reserve(list.size());
    for (const T& item : list) out.push_back(Codec<T>::ToValue(item));
    return Value(std::move(out));
  }
  static bool FromValue(const Value& v, std::vector<T>& out) {
    const auto* list = v.As<Value::List>();
    if (list == nullptr) return false;
    std::vector<T> items(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!Codec<T>::FromValue((*list)[i], items[i])) return false;
    }
    out = std::move(items);
    return true;
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  static constexpr bool kHoldsRefs = Codec<T>::kHoldsRefs;
  static Value ToValue(const std::array<T, N>& items) {
    Value::List out;
    out.reserve(N);
    for (const T& item : items) out.push_back(Codec<T>::ToValue(item));
    return Value(std::move(out));
  }
  /// A list of exactly N items.
  static bool FromValue(const Value& v, std::array<T, N>& out) {
    const auto* list = v.As<Value::List>();
    if (list == nullptr || list->size() != N) return false;
    std::array<T, N> items{};
    for (std::size_t i = 0; i < N; ++i) {
      if (!Codec<T>::FromValue((*list)[i], items[i])) return false;
    }
    out = items;
    return true;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static constexpr bool kHoldsRefs = Codec<T>::kHoldsRefs;
  static Value ToValue(const std::optional<T>& v) { return v ? Codec<T>::ToValue(*v) : Value(); }
  static bool FromValue(const Value& v, std::optional<T>& out) {
    if (v.IsNull()) {
      out.reset();
      return true;
    }
    T item{};
    if (!Codec<T>::FromValue(v, item)) return false;
    out = std::move(item);
    return true;
  }
};

/// A map by text key travels as a record of its entries, in key order.
template <class T>
struct Codec<std::map<std::string, T>> {
  static constexpr bool kHoldsRefs = Codec<T>::kHoldsRefs;
  static Value ToValue(const std::map<std::string, T>& map) {
    Value::Record out;
    for (const auto& [key, item] : map) out.push_back({key, Codec<T>::ToValue(item)});
    return Value(std::move(out));
  }
  static bool FromValue(const Value& v, std::map<std::string, T>& out) {
    const auto* record = v.As<Value::Record>();
    if (record == nullptr) return false;
    std::map<std::string, T> items;
    for (const RecordField& member : *record) {
      if (!Codec<T>::FromValue(member.value, items[member.name])) return false;
    }
    out = std::move(items);
    return true;
  }
};

/// A scene handle reads as the scene's name; the only value it takes is null.
template <>
struct Codec<const Scene*> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const Scene* s) { return s != nullptr ? Value(s->Name()) : Value(); }
  static bool FromValue(const Value& v, const Scene*& out) {
    if (!v.IsNull()) return false;
    out = nullptr;
    return true;
  }
};

/// A Value passes through unchanged (a binding's constant argument).
template <>
struct Codec<Value> {
  static constexpr bool kHoldsRefs = true;
  static Value ToValue(const Value& v) { return v; }
  static bool FromValue(const Value& v, Value& out) {
    out = v;
    return true;
  }
};

/// A field as reflection sees it: read and write through Values.
struct FieldInfo {
  std::string name;                              ///< designer-facing name
  std::function<Value(const void*)> get;         ///< reads from an instance
  std::function<bool(void*, const Value&)> set;  ///< writes; false when it doesn't fit; empty:
                                                 ///< read-only
  bool holdsRefs = false;                        ///< may hold object/component handles
};

template <BoundRecord S>
struct Codec<S> {
  static constexpr bool kHoldsRefs = true;  // conservative: records may hold handles
  static const std::vector<FieldInfo>& Fields() {
    static const std::vector<FieldInfo> fields = [] {
      RecordBinder<S> b;
      S::Bind(b);
      return b.Take();
    }();
    return fields;
  }
  static Value ToValue(const S& s) {
    Value::Record out;
    for (const FieldInfo& f : Fields()) out.push_back({f.name, f.get(&s)});
    return Value(std::move(out));
  }
  static bool FromValue(const Value& v, S& out) {
    const auto* record = v.As<Value::Record>();
    if (record == nullptr) return false;
    S copy = out;
    for (const RecordField& member : *record) {
      bool known = false;
      for (const FieldInfo& f : Fields()) {
        if (f.name != member.name) continue;
        known = true;
        if (!f.set(&copy, member.value)) return false;
      }
      if (!known) return false;
    }
    out = std::move(copy);
    return true;
  }
};

/// A cached reference to a service's record reads as the record; the only value it takes is
/// null, which drops the cache.
template <BoundRecord S>
struct Codec<const S*> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const S* s) { return s != nullptr ? Codec<S>::ToValue(*s) : Value(); }
  static bool FromValue(const Value& v, const S*& out) {
    if (!v.IsNull()) return false;
    out = nullptr;
    return true;
  }
};

/// Builds the field list of a record type.
template <class S>
class RecordBinder {
 public:
  /// Declares a member under its designer-facing name.
  template <class M>
  RecordBinder& Field(std::string name, M S::*member) {
    fields_.push_back(
        {std::move(name),
         [member](const void* s) { return Codec<M>::ToValue(static_cast<const S*>(s)->*member); },
         [member](void* s, const Value& v) {
           return Codec<M>::FromValue(v, static_cast<S*>(s)->*member);
         },
         Codec<M>::kHoldsRefs});
    return *this;
  }
  std::vector<FieldInfo> Take() { return std::move(fields_); }

 private:
  std::vector<FieldInfo> fields_;
};

/// The outcome of calling an operation by name.
struct CallResult {
  bool ok = false;              ///< the operation ran
  std::optional<Value> result;  ///< its return value, if it has one
  std::string error;            ///< why it did not run
};

/// An operation as reflection sees it.
struct MethodInfo {
  std::string name;                                                       ///< designer-facing name
  std::size_t arity = 0;                                                  ///< number of parameters
  std::function<CallResult(Component&, const std::vector<Value>&)> call;  ///< invokes it
};

/// The reflection table of one component class.
class ClassInfo {
 public:
  explicit ClassInfo(std::string name) : name_(std::move(name)) {}
  /// Designer-facing type name ("menu", "GameController", "Button").
  std::string_view Name() const { return name_; }
  /// Field by name, nullptr if absent. Every class has `enabled`, the component's own switch,
  /// unless it declares a field of that name itself.
  const FieldInfo* Field(std::string_view name) const;
  /// Operation by name, nullptr if absent.
  const MethodInfo* Method(std::string_view name) const;
  /// All fields, in declaration order (base class first).
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  /// All operations, in declaration order (base class first).
  const std::vector<MethodInfo>& Methods() const { return methods_; }
  /// True if `name` is this class or one of its bases.
  bool IsA(std::string_view name) const;

 private:
  template <class T>
  friend class Binder;
  std::string name_;
  std::vector<std::string> bases_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

template <class T>
const ClassInfo& ClassOf();

namespace detail {
template <class R>
struct IsRoutine : std::false_type {};
template <>
struct IsRoutine<Routine> : std::true_type {};

template <class... A, std::size_t... I>
bool ConvertArgs(const std::vector<Value>& args, std::tuple<std::decay_t<A>...>& out,
                 std::index_sequence<I...>, std::string& error) {
  bool ok = true;
  ((ok = ok &&
         [&] {
           if (Codec<std::decay_t<A>>::FromValue(args[I], std::get<I>(out))) return true;
           error =
               "argument " + std::to_string(I + 1) + " does not fit (" + args[I].KindName() + ")";
           return false;
         }()),
   ...);
  return ok;
}
}  // namespace detail

/// Builds the reflection table of component class T.
template <class T>
class Binder {
 public:
  explicit Binder(std::string_view name) : info_(std::string(name)) {}

  /// Takes over the fields and operations of a bound base class.
  template <class B>
  Binder& Base() {
    const ClassInfo& base = ClassOf<B>();
    info_.bases_.push_back(std::string(base.Name()));
    info_.bases_.insert(info_.bases_.end(), base.bases_.begin(), base.bases_.end());
    info_.fields_.insert(info_.fields_.end(), base.fields_.begin(), base.fields_.end());
    info_.methods_.insert(info_.methods_.end(), base.methods_.begin(), base.methods_.end());
    return *this;
  }

  /// Declares a field under its designer-facing name.
  template <class C, class M>
  requires std::is_base_of_v<C, T> Binder& Field(std::string name, M C::*member) {
    info_.fields_.push_back(
        {std::move(name),
         [member](const void* c) {
           return Codec<M>::ToValue(
               static_cast<const T*>(static_cast<const Component*>(c))->*member);
         },
         [member](void* c, const Value& v) {
           return Codec<M>::FromValue(v, static_cast<T*>(static_cast<Component*>(c))->*member);
         },
         Codec<M>::kHoldsRefs});
    return *this;
  }

  /// Declares a read-only field whose value a const operation works out.
  template <class C, class R>
  requires std::is_base_of_v<C, T> Binder& Property(std::string name, R (C::*getter)() const) {
    info_.fields_.push_back(
        {std::move(name),
         [getter](const void* c) {
           return Codec<std::decay_t<R>>::ToValue(
               (static_cast<const T*>(static_cast<const Component*>(c))->*getter)());
         },
         {},
         false});
    return *this;
  }

  /// Declares an operation. One returning a Routine is started on the component when called.
  template <class C, class R, class... A>
  requires std::is_base_of_v<C, T> Binder& Method(std::string name, R (C::*fn)(A...)) {
    info_.methods_.push_back(
        {std::move(name), sizeof...(A), [fn](Component& self, const std::vector<Value>& args) {
           return Call<R, A...>(static_cast<T&>(self), fn, args);
         }});
    return *this;
  }
  template <class C, class R, class... A>
  requires std::is_base_of_v<C, T> Binder& Method(std::string name, R (C::*fn)(A...) const) {
    info_.methods_.push_back(
        {std::move(name), sizeof...(A), [fn](Component& self, const std::vector<Value>& args) {
           return Call<R, A...>(static_cast<const T&>(self), fn, args);
         }});
    return *this;
  }

  ClassInfo Take() { return std::move(info_); }

 private:
  template <class R, class... A, class Self, class Fn>
  static CallResult Call(Self& self, Fn fn, const std::vector<Value>& args) {
    CallResult out;
    if (args.size() != sizeof...(A)) {
      out.error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " +
                  std::to_string(args.size());
      return out;
    }
    std::tuple<std::decay_t<A>...> converted;
    if (!detail::ConvertArgs<A...>(args, converted, std::index_sequence_for<A...>{}, out.error))
      return out;
    auto invoke = [&] {
      return std::apply([&](auto&... a) { return (self.*fn)(a...); }, converted);
    };
    out.ok = true;
    if constexpr (std::is_void_v<R>) {
      invoke();
    } else if constexpr (detail::IsRoutine<R>::value) {
      const_cast<Component&>(static_cast<const Component&>(self)).StartCoroutine(invoke());
    } else {
      out.result = Codec<std::decay_t<R>>::ToValue(invoke());
    }
    return out;
  }

  ClassInfo info_;
};

template <class T>
const ClassInfo& ClassOf() {
  static const ClassInfo info = [] {
    Binder<T> b(T::kTypeName);
    T::Bind(b);
    return b.Take();
  }();
  return info;
}

/// Base of every concrete component class: supplies its reflection table and copying.
/// `Base` is Component or another bound component class.
template <class T, class Base = Component>
class Behaviour : public Base {
 public:
  const ClassInfo& Info() const override { return ClassOf<T>(); }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
};

/// The transform's fields, as every object carries them: `position`, `localPosition`,
/// `eulerAngles`, `localEulerAngles` (degrees), `rotation`, `localRotation` ([x, y, z, w]),
/// `localScale`, and read-only `forward`, `right`, `up`, `lossyScale`; nullptr for any other
/// name. Their instance is a Transform; a write is a script's write (a body follows it).
const FieldInfo* TransformField(std::string_view name);

/// Reads a field by name; nullopt when the class has no such field.
std::optional<Value> GetField(const Component& c, std::string_view field);
/// Writes a field by name; an error text when absent or the value doesn't fit.
std::optional<std::string> SetField(Component& c, std::string_view field, const Value& value);
/// Calls an operation by name.
CallResult CallMethod(Component& c, std::string_view method, const std::vector<Value>& args);

}  // namespace tdk
