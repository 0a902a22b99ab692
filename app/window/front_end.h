#pragma once
// The game through the window front end: played in a window, or played unattended for a
// while and captured to a PNG file.

#include "app/game.h"
#include "app/window/scene_art.h"
#include "platform/render/world_renderer.h"

namespace tdk {

/// Opens the window on the first scene of the build and runs until the game quits; 1 when no
/// window can be opened. With --driver, the driver's lines from standard input drive the
/// window's game instead (no scene is loaded before the first "load").
int RunWindow(Game& game, const GameOptions& options);

/// Loads `options.shot.scene`, plays `options.shot.after` seconds of game time in fixed
/// frames, presses `options.shot.presses` in turn and writes the picture; 0 on success, 3
/// when no GL context can be created at all, 1 on any other failure (unknown scene, a button
/// not found or not usable, a shader that does not build, a file not written).
int CaptureScreenshot(Game& game, const GameOptions& options);

}  // namespace tdk
