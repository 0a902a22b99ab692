/*
 * Collects input events as they arrive and turns them into state that stays steady for one frame.
 * Touch, key, text and relative-axis events wait in queues until BeginFrame moves them into the
 * touch list, key sets and axis map that the getters read. EndFrame then drops what lasts a single
 * frame. Held axes bypass the queues, so SetAxis shows at once and stays until changed. Key names
 * are lowercased both when fed and when read, while axis names must match exactly.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/reflection.h"

namespace tdk {

namespace {
// Indexed by TouchPhase value, so the order must match the enum. Entries must be lowercase,
// because ParseTouchPhase lowers only the text it is given.
constexpr std::string_view kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};
constexpr std::string_view kGamepadAxes[] = {"Gamepad LeftX",       "Gamepad LeftY",
                                             "Gamepad RightX",      "Gamepad RightY",
                                             "Gamepad LeftTrigger", "Gamepad RightTrigger"};
// Indexed by GamepadButton value. SetGamepadConnected also walks this table to release the
// buttons, so a new enumerator needs its entry here.
constexpr std::string_view kGamepadButtons[] = {"Gamepad A",
                                                "Gamepad B",
                                                "Gamepad X",
                                                "Gamepad Y",
                                                "Gamepad Back",
                                                "Gamepad Start",
                                                "Gamepad LeftShoulder",
                                                "Gamepad RightShoulder",
                                                "Gamepad DPadUp",
                                                "Gamepad DPadDown",
                                                "Gamepad DPadLeft",
                                                "Gamepad DPadRight"};
}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) { return kGamepadAxes[static_cast<int>(axis)]; }

bool ParseGamepadAxis(std::string_view name, GamepadAxis& out) {
  const auto* it = std::find(std::begin(kGamepadAxes), std::end(kGamepadAxes), name);
  if (it == std::end(kGamepadAxes)) return false;
  // The position in the table is the enum value: "Gamepad RightX" at index 2 gives RightX. On
  // failure `out` is left untouched.
  out = static_cast<GamepadAxis>(it - std::begin(kGamepadAxes));
  return true;
}

std::string_view GamepadButtonName(GamepadButton button) {
  return kGamepadButtons[static_cast<int>(button)];
}

std::string_view TouchPhaseName(TouchPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

bool ParseTouchPhase(std::string_view name, TouchPhase& out) {
  for (int i = 0; i < 5; ++i) {
    const std::string_view candidate = kPhaseNames[i];
    // Sizes are compared first because std::equal takes only the start of the second range and
    // would read past a shorter candidate.
    if (candidate.size() == name.size() &&
        std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) {
          // The cast matters: tolower is undefined for negative char values other than EOF.
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      out = static_cast<TouchPhase>(i);
      return true;
    }
  }
  return false;
}

void Touch::Bind(RecordBinder<Touch>& b) {
  b.Field("fingerId", &Touch::fingerId)
      .Field("phase", &Touch::phase)
      .Field("position", &Touch::position)
      .Field("deltaPosition", &Touch::deltaPosition);
}

std::string Input::Normalize(std::string_view key) {
  std::string out(key);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

float Input::GetAxis(std::string_view name) const {
  const std::string key(name);
  // Held and per-frame values add up: 0.5 held plus 0.25 queued reads 0.75, and a name in neither
  // map reads 0.
  float value = 0.f;
  if (auto it = heldAxes_.find(key); it != heldAxes_.end()) value += it->second;
  if (auto it = frameAxes_.find(key); it != frameAxes_.end()) value += it->second;
  return value;
}

bool Input::GetKey(std::string_view key) const { return held_.contains(Normalize(key)); }
bool Input::GetKeyDown(std::string_view key) const { return down_.contains(Normalize(key)); }
bool Input::GetKeyUp(std::string_view key) const { return up_.contains(Normalize(key)); }

void Input::QueueTouch(int fingerId, Vec2 position, TouchPhase phase) {
  queuedTouches_.push_back({fingerId, position, phase});
}

void Input::SetKey(std::string_view key, bool down) {
  queuedKeys_.emplace_back(Normalize(key), down);
}

void Input::AddAxis(std::string_view name, float delta) { queuedAxes_[std::string(name)] += delta; }

void Input::SetAxis(std::string_view name, float value) { heldAxes_[std::string(name)] = value; }

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
  const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  const float low = trigger ? 0.f : -1.f;
  // NaN is tested first since std::clamp would pass it through. A trigger fed -0.2 becomes 0, a
  // stick fed -1.4 becomes -1.
  SetAxis(GamepadAxisName(axis), std::isnan(value) ? 0.f : std::clamp(value, low, 1.f));
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
  SetKey(GamepadButtonName(button), down);
}

void Input::SetGamepadConnected(bool connected) {
  gamepad_ = connected;
  if (connected) return;
  // Axes vanish immediately, but the button releases below are queued and show at the next
  // BeginFrame; buttons that were not held produce no key-up.
  for (const std::string_view axis : kGamepadAxes) heldAxes_.erase(std::string(axis));
  for (const std::string_view button : kGamepadButtons) SetKey(button, false);
}

void Input::BeginFrame() {
  frameAxes_ = std::move(queuedAxes_);
  // A moved-from map has unspecified content, so it is cleared before new deltas accumulate.
  queuedAxes_.clear();
  text_ = std::move(queuedText_);
  queuedText_.clear();
  // In the order given, so a release and a press before one frame leave the key held.
  for (const auto& [k, down] : queuedKeys_) {
    // Only a real change counts: repeated downs of a held key add nothing to down_. A held key
    // queued up then down lands in both up_ and down_.
    if (down && held_.insert(k).second) down_.insert(k);
    if (!down && held_.erase(k) > 0) up_.insert(k);
  }
  queuedKeys_.clear();
  // One event per finger a frame, so a tap queued at once still shows Began, then Ended.
  std::vector<QueuedTouch> later;
  std::unordered_set<int> applied;
  for (const QueuedTouch& q : queuedTouches_) {
    // Once a finger has had its event, its later ones all wait in their original order, so Began,
    // Moved, Ended takes three frames.
    if (!applied.insert(q.fingerId).second) {
      later.push_back(q);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == q.fingerId; });
    if (it == touches_.end()) {
      touches_.push_back({q.fingerId, q.phase, q.position, {}});
    } else {
      // Must run before position is overwritten: from (10, 10) to (13, 14) gives (3, 4).
      it->deltaPosition = q.position - it->position;
      it->position = q.position;
      it->phase = q.phase;
    }
  }
  queuedTouches_ = std::move(later);
}

void Input::EndFrame() {
  down_.clear();
  up_.clear();
  frameAxes_.clear();
  text_.clear();
  // Removal has to precede the loop below, which would turn ended touches Stationary and keep them
  // in the list.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

}  // namespace tdk
