/*
 * Reads typed arguments out of a JSON request and throws a Refusal naming the argument when it is
 * missing or of the wrong kind.
 */
#include "app/driver/request.h"

namespace tdk::driver {

Json Ok() { return {{"ok", true}}; }

// The reference points into `request` and is valid only as long as that is. A key whose value is
// null counts as present.
const Json& Need(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) throw Refusal(std::string("missing argument \"") + key + "\"");
  return *it;
}

std::string NeedText(const Json& request, const char* key) {
  const Json& v = Need(request, key);
  if (!v.is_string()) throw Refusal(std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

double NeedNumber(const Json& request, const char* key) {
  const Json& v = Need(request, key);
  if (!v.is_number()) throw Refusal(std::string("\"") + key + "\" must be a number");
  return v.get<double>();
}

bool NeedBool(const Json& request, const char* key) {
  const Json& v = Need(request, key);
  if (!v.is_boolean()) throw Refusal(std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

// The result is a start index. In parsed JSON, -1 and 2.0 are not unsigned numbers, so both are
// refused.
std::size_t SinceOf(const Json& request) {
  auto it = request.find("since");
  if (it == request.end()) return 0;
  if (!it->is_number_unsigned()) throw Refusal("\"since\" must be a whole number");
  return it->get<std::size_t>();
}

}  // namespace tdk::driver
