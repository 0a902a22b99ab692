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

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data(b) {}
  Value(int i) : data(std::int64_t{i}) {}
  Value(std::int64_t i) : data(i) {}
  Value(float f);
  Value(double d) : data(d) {}
  Value(std::string s) : data(std::move(s)) {}
  Value(const char* s) : data(std::string(s)) {}
  Value(GameObject* o) : data(o) {}
  Value(Component* c) : data(c) {}
  Value(List l) : data(std::move(l)) {}
  Value(Record r) : data(std::move(r)) {}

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

}  // namespace tdk
