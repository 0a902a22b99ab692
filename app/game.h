#pragma once
// Everything one run of the game owns: the log, the data folder, the store, the web, the
// settings, the local SDK providers and the engine that runs the scenes.

#include <chrono>
#include <memory>

#include "app/options.h"
#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/web.h"
#include "platform/kit/kit.h"
#include "platform/sdk/adverts.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/games_service.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/push.h"
#include "platform/sdk/review.h"
#include "platform/sdk/social.h"

namespace tdk {

class Game {
 public:
  /// The log's file in the data folder.
  static constexpr std::string_view kLogFile = "game.log";

  Game(const GameOptions& options, SceneRegistry scenes);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Runs one frame of the fixed headless length.
  void Step();
  /// Wall time of the frames run since the last ResetFrameWatch, seconds: the slowest frame
  /// and the mean (0 before any frame).
  double SlowestFrameSeconds() const { return slowestFrame_.count(); }
  double MeanFrameSeconds() const { return frames_ > 0 ? frameTotal_.count() / frames_ : 0.0; }
  void ResetFrameWatch();
  /// Length of a headless frame, seconds.
  float FrameTime() const { return frameTime_; }
  /// Loads the first scene of the build and runs frames, at the pace of the clock, until the
  /// game quits.
  int RunHeadless();

  Log log;                             ///< the log (also game.log)
  DataFolder files;                    ///< persistent data folder
  std::unique_ptr<PlayerStore> store;  ///< player state store
  Settings settings;                   ///< settings.json and --set overrides
  Web web;                             ///< web GET
  LocalAnalytics analytics;            ///< analytics provider
  LocalAdverts adverts;                ///< advert provider
  LocalGamesService gamesService;      ///< sign-in and leaderboards
  LocalLocalization localization;      ///< languages and the interface's strings
  LocalSocial social;                  ///< social network provider
  LocalPush push;                      ///< push-messaging provider
  LocalReview review;                  ///< in-app review provider
  kit::Handling handling;              ///< the cars' handling preset (the race may change it)
  kit::DriveSettings drive;            ///< whether the player's car drives itself
  kit::KitSettings kitSettings;        ///< the kit's own (speed unit: setting "speedUnit")
  Engine engine;                       ///< the frame loop

 private:
  float frameTime_;
  // Timed on every frame, so a soak can see frames slowing down over hours of play.
  long frames_ = 0;
  std::chrono::duration<double> frameTotal_{};
  std::chrono::duration<double> slowestFrame_{};
};

}  // namespace tdk
