#pragma once
// What the driver's commands act on: the game, the session's frames and the session's own
// state.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/game.h"
#include "platform/engine/json.h"

namespace tdk::driver {

/// How the session's frames run: headless, one fixed frame at once; in the window, at the
/// window's pace.
struct Pace {
  /// Runs one frame (`drawn`: one that is drawn); false once no more can run (the window
  /// closed).
  std::function<bool(bool drawn)> frame;
  /// Writes the next drawn frame to a PNG file; an error text, or "" when written. Empty:
  /// no window to draw with.
  std::function<std::string(const std::filesystem::path&)> screenshot;
};

/// Configures a local SDK provider by name ("sdk" command); returns an error text or "".
using SdkConfigurator = std::function<std::string(const Json& config)>;
/// What a provider reports of itself.
using SdkReporter = std::function<Json()>;

struct Session {
  /// A session whose frames are the game's fixed headless ones.
  explicit Session(Game& driven);

  /// Runs one frame at the pace; a pace that can run no more ends the session and refuses
  /// the request that asked for the frame.
  void Frame(bool drawn);
  /// `answer` with the frame count and the game time.
  Json Clock(Json answer) const;
  /// The active scene's name, null before the first load.
  Json SceneName() const;

  Game& game;             ///< the game driven
  Engine& engine;         ///< its engine
  Pace pace;              ///< how frames run
  bool finished = false;  ///< "quit" was answered, or the window is gone
  std::map<std::string, SdkConfigurator, std::less<>> sdks;  ///< "sdk" by provider name
  std::map<std::string, SdkReporter, std::less<>> reports;   ///< "state" by provider name
};

}  // namespace tdk::driver
