#pragma once
// Reading a request's arguments, and the refusal that answers a request the driver cannot
// carry out.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/engine/json.h"

namespace tdk::driver {

/// A request that cannot be answered; becomes {"ok":false,"error":...}.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The answer of a request carried out, before its values.
Json Ok();
/// The argument `key`; refused when missing.
const Json& Need(const Json& request, const char* key);
/// The text argument `key`; refused when missing or of another kind.
std::string NeedText(const Json& request, const char* key);
/// The number argument `key`; refused when missing or of another kind.
double NeedNumber(const Json& request, const char* key);
/// The true-or-false argument `key`; refused when missing or of another kind.
bool NeedBool(const Json& request, const char* key);
/// The optional whole-number argument "since" (0 when absent).
std::size_t SinceOf(const Json& request);

}  // namespace tdk::driver
