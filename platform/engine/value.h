#pragma once
// A dynamically typed value: what reflection reads from and writes to a designer-facing field,
// passes to an operation, and what the driver turns into JSON.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tdk {

class GameObject;
class Component;
struct RecordField;

/// Null, bool, integer, real, text, object or component reference, list, or record.
struct Value {
  using List = std::vector<Value>;
  using Record = std::vector<RecordField>;
  using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string, GameObject*,
                            Component*, List, Record>;

  Data data;  ///< the held alternative

  // The constructors are defined below RecordField: a record of an incomplete type cannot be
  // made, copied or destroyed, and clang checks that where they are declared.
  Value();
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();
  Value(std::nullptr_t);
  Value(bool b);
  Value(int i);
  Value(std::int64_t i);
  Value(float f);
  Value(double d);
  Value(std::string s);
  Value(const char* s);
  Value(GameObject* o);
  Value(Component* c);
  Value(List l);
  Value(Record r);

  /// True for the empty value (also an empty reference).
  bool IsNull() const;
  /// True for integers and reals.
  bool IsNumber() const;
  /// Alternative pointer accessors; nullptr when another alternative is held.
  template <class T>
  const T* As() const {
    return std::get_if<T>(&data);
  }
  /// The number as a real (integers convert); nullopt-like false when not a number.
  bool ToDouble(double& out) const;
  /// The number as an integer when it has no fractional part.
  bool ToInt(std::int64_t& out) const;
  /// A short name of the held alternative, for error messages.
  const char* KindName() const;

  friend bool operator==(const Value& a, const Value& b);
};

/// The double that prints as the float's shortest decimal form (0.1f → 0.1, not
/// 0.10000000149011612), so values read back as they were written.
double ShortestDouble(float f);

/// One named member of a record value.
struct RecordField {
  std::string name;  ///< member name
  Value value;       ///< member value
  friend bool operator==(const RecordField& a, const RecordField& b) = default;
};

inline Value::Value() = default;
inline Value::Value(const Value&) = default;
inline Value::Value(Value&&) noexcept = default;
inline Value& Value::operator=(const Value&) = default;
inline Value& Value::operator=(Value&&) noexcept = default;
inline Value::~Value() = default;
inline Value::Value(Record r) : data(std::move(r)) {}
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool b) : data(b) {}
inline Value::Value(int i) : data(std::int64_t{i}) {}
inline Value::Value(std::int64_t i) : data(i) {}
inline Value::Value(double d) : data(d) {}
inline Value::Value(std::string s) : data(std::move(s)) {}
inline Value::Value(const char* s) : data(std::string(s)) {}
inline Value::Value(GameObject* o) : data(o) {}
inline Value::Value(Component* c) : data(c) {}
inline Value::Value(List l) : data(std::move(l)) {}

}  // namespace tdk
