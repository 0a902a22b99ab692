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
/// A canvas on `o` that keeps its whole 720 × 1280 design on any screen, upright or turned.
ui::Canvas& ScreenCanvas(GameObject& o);
/// Pins `o` to a point of its parent (fractions: {0, 0} the lower-left corner, {1, 1} the
/// upper-right): its own same point sits there, moved by `offset` canvas units. Straight
/// under a canvas the point is the safe area's.
void Pin(GameObject& o, Vec2 anchor, Vec2 offset);
/// Anchors `o` to a point of its parent (fractions, as Pin) where it stands now on the 720 × 1280
/// design: it keeps that place there, and keeps its distance from that point elsewhere. Its
/// parent spans the screen; straight under a canvas the point is the safe area's.
void AnchorAt(GameObject& o, Vec2 anchor);
/// Stretches `o` over its parent, `inset` canvas units in from each side.
void Stretch(GameObject& o, Vec2 inset = {});
/// Stretches `o`, straight under a canvas, over the screen's safe area: a layer whose children
/// anchor themselves to the screen's edges, clear of its notch.
void ScreenLayer(GameObject& o);
/// A panel over the whole screen in the panels' look, hidden.
GameObject& ScreenPanel(GameObject& parent, std::string name);
/// A hidden popup: a dimmer over the whole screen that takes the taps around it, and a frame
/// of `size` in the panels' look at its centre; what it holds goes on the popup itself.
GameObject& Popup(GameObject& parent, std::string name, Vec2 size);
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
/// Puts the icon `icon` of the icon font at the left of `button`'s face, its label beside it.
void IconBeside(ui::Button& button, std::string icon);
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
