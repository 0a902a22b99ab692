#pragma once
// The game's values and widgets as the driver's JSON shows them, and JSON read back as a
// value to set or pass.

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/reflection.h"

namespace tdk::driver {

/// A rectangle as [x, y, width, height], null for none.
Json RectJson(const std::optional<Rect>& r);
/// Whether every shown text at and under `o` is drawn whole in its box; null when none shows.
Json TextsFit(const GameObject& o, const Screen& screen);
/// The widget state an answer shows for an object: null where no widget has that property.
Json WidgetState(const GameObject& o);
/// A field's or an operation's value as an answer shows it.
Json ValueJson(const Value& v);
/// A request's value as the game takes it: an object naming a target (and at most "inactive"
/// and "nth" beside) is that object; refused when it names none.
Value ValueFromJson(Engine& engine, const Json& j);

}  // namespace tdk::driver
