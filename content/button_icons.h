#pragma once
// The icons on the game's buttons: one table from a button's name to the icon beside its
// label (or, for the arrows, in its place), put on every scene as it is built.

namespace tdk {

class Scene;

/// Puts each button of `scene` named in the table under its icon.
void PutButtonIcons(Scene& scene);

}  // namespace tdk
