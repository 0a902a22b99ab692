// Keys, axes, touches and typed text, as a player's devices give them: key, axis, touch,
// text.

#include <array>
#include <cmath>
#include <limits>

#include "app/driver/op_table.h"
#include "app/driver/request.h"

namespace tdk::driver {

namespace {

Json Key(Session& session, const Json& request) {
  session.engine.input().SetKey(NeedText(request, "key"), NeedBool(request, "down"));
  return Ok();
}

Json Text(Session& session, const Json& request) {
  session.engine.input().QueueText(NeedText(request, "text"));
  return Ok();
}

Json Axis(Session& session, const Json& request) {
  const std::string name = NeedText(request, "axis");
  const double value = NeedNumber(request, "value");
  if (!(std::abs(value) <= std::numeric_limits<float>::max()))
    throw Refusal("\"value\" is beyond a float's range");
  Input& input = session.engine.input();
  // A gamepad's sticks and triggers keep to their ranges, as the pad itself would.
  if (GamepadAxis pad{}; ParseGamepadAxis(name, pad)) {
    input.SetGamepadAxis(pad, static_cast<float>(value));
  } else {
    input.SetAxis(name, static_cast<float>(value));
  }
  Json ok = Ok();
  ok["value"] = ShortestDouble(input.GetAxis(name));
  return ok;
}

Json Touch(Session& session, const Json& request) {
  TouchPhase phase{};
  if (!ParseTouchPhase(NeedText(request, "phase"), phase)) {
    throw Refusal("\"phase\" is began, moved, stationary, ended or canceled");
  }
  session.engine.input().QueueTouch(
      0,
      {static_cast<float>(NeedNumber(request, "x")), static_cast<float>(NeedNumber(request, "y"))},
      phase);
  return Ok();
}

constexpr std::array kOps{Op{"key", Key}, Op{"axis", Axis}, Op{"touch", Touch}, Op{"text", Text}};

}  // namespace

std::span<const Op> InputOps() { return kOps; }

}  // namespace tdk::driver
