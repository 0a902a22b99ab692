#include "platform/engine/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tdk {

Value::Value(float f) : data(ShortestDouble(f)) {}

bool Value::IsNull() const {
  if (std::holds_alternative<std::monostate>(data)) return true;
  if (const auto* o = As<GameObject*>()) return *o == nullptr;
  if (const auto* c = As<Component*>()) return *c == nullptr;
  return false;
}

bool Value::IsNumber() const {
  return std::holds_alternative<std::int64_t>(data) || std::holds_alternative<double>(data);
}

bool Value::ToDouble(double& out) const {
  if (const auto* i = As<std::int64_t>()) {
    out = static_cast<double>(*i);
    return true;
  }
  if (const auto* d = As<double>()) {
    out = *d;
    return true;
  }
  return false;
}

bool Value::ToInt(std::int64_t& out) const {
  if (const auto* i = As<std::int64_t>()) {
    out = *i;
    return true;
  }
  if (const auto* d = As<double>()) {
    // Infinity equals its own truncation, hence the finite test. The bound stays under 2^53, where
    // doubles still hold each integer exactly, and keeps the cast in range. 2.0 gives 2; 2.5 fails
    // and leaves `out` untouched.
    if (!std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) > 9.0e15) return false;
    out = static_cast<std::int64_t>(*d);
    return true;
  }
  return false;
}

const char* Value::KindName() const {
  // The cases follow the order of alternatives in Value::Data and must change with it.
  switch (data.index()) {
    case 0: return "null";
    case 1: return "bool";
    case 2: return "integer";
    case 3: return "number";
    case 4: return "text";
    case 5: return "object";
    case 6: return "component";
    case 7: return "list";
    default: return "record";
  }
}

double ShortestDouble(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  // The fewest significant digits that read back as the same float (printf rather than
  // to_chars, which not every standard library has for floating point).
  char text[32];
  // 0.1f stops at one digit; nine digits are enough for any finite float.
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(f));
    if (std::strtof(text, nullptr) == f) return std::strtod(text, nullptr);
  }
  std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(f));
  return std::strtod(text, nullptr);
}

bool operator==(const Value& a, const Value& b) {
  double x = 0;
  double y = 0;
  if (a.ToDouble(x) && b.ToDouble(y)) return x == y;
  // An empty reference equals a plain null here, though the variants hold different alternatives.
  if (a.IsNull() && b.IsNull()) return true;
  return a.data == b.data;
}

}  // namespace tdk
