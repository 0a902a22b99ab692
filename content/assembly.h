#pragma once
// Scene assembly: editor fields are set by their designer-facing names through the bind
// table, as a scene editor would. A field that does not take the value is a content fault
// and goes to the log as an error (the content tests fail on any).

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/engine/visual.h"

namespace tdk {

/// Sets `field` of `component`; logs an error when it is absent or the value doesn't fit.
void Assign(Component& component, std::string_view field, const Value& value);

/// A list value of objects, for list fields.
Value ObjectList(const std::vector<GameObject*>& objects);

/// A child on the interface layer with a rectangle.
GameObject& UiChild(GameObject& parent, std::string name, Vec2 at, Vec2 size);
/// An interface text.
ui::Text& UiText(GameObject& parent, std::string name, Vec2 at, std::string text);
/// An interface text of its own size and font size.
ui::Text& SizedText(GameObject& parent, std::string name, Vec2 at, Vec2 size, int fontSize,
                    std::string text);
/// A button with a label and no bindings yet.
ui::Button& UiButton(GameObject& parent, std::string name, Vec2 at);
/// A button whose click calls `method` of `target` (with `argument` when it is set).
ui::Button& UiButton(GameObject& parent, std::string name, Vec2 at, Component& target,
                     std::string method, Value argument = Value());
/// Turns `button` into a square of `side` showing the icon `icon` of the icon font in place
/// of its label (the label stays, hidden, with its text).
void ShowAsIcon(ui::Button& button, std::string icon, float side);
/// A picture that is the icon `icon` of the icon font, tinted `color`; touches pass through.
ui::Image& UiIcon(GameObject& parent, std::string name, Vec2 at, float side, std::string icon,
                  Color color = {255, 255, 255, 255});
/// Makes a click of `button` show (or hide) `target`, as an editor's SetActive event does.
void ClickShows(ui::Button& button, GameObject& target, bool shown);

/// The paint of a car nobody has painted in the garage.
inline constexpr Color kFactoryPaint{196, 32, 40, 255};

/// Makes `o` seen in the world as `shape`, coloured by `material` (`color` for Own and Glow).
Visual& Show(GameObject& o, VisualShape shape, VisualMaterial material = VisualMaterial::Own,
             Color color = {});
/// Makes `car` seen as a car with `body` in `paint`.
Visual& ShowCar(GameObject& car, BodyStyle body, Color paint);
/// Makes the character models seen as people, each driver in a suit of their own.
void ShowDrivers(const std::vector<GameObject*>& drivers);

}  // namespace tdk
