/*
 * Builds the running game from its options: the log and data folder, the stored data and settings,
 * the services and the engine, which is then told of each service. Step advances the engine by one
 * frame of fixed length and times the work; RunHeadless loads the first scene and calls Step at
 * the clock's pace until the game asks to quit. The callbacks handed out here capture `this`, so a
 * Game must stay at its address while they can be called.
 */
#include "app/game.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>
#include <thread>

#include "content/game_names.h"
#include "economy/DailyReward.h"
#include "menu/menu.h"
#include "services/SocialManager.h"

namespace tdk {

namespace {

Settings LoadSettings(const GameOptions& options, Log& log) {
  Settings settings = Settings::Load(options.settingsFile, log);
  // Set after the file is loaded, so the options have the last word and the addresses below are
  // checked on the combined settings.
  for (const auto& [name, value] : options.settings) settings.Set(name, value);
  for (const std::string_view address :
       {DailyReward::kUrlSetting, DailyReward::kUrlDateSetting, menu::kInstagramPage,
        menu::kYoutubePage, menu::kStorePage, SocialManager::kShareUrlSetting}) {
    settings.RequireAddress(address, log);
  }
  return settings;
}

// Takes only a whole, positive number: "250" gives 250, while "", "250ms", "0", "-5" and a number
// too large for long give the fallback.
long SettingNumber(const Settings& settings, std::string_view name, long fallback) {
  const std::string text = settings.GetOr(name, "");
  long value = 0;
  // from_chars stops at the first character that does not fit without calling it an error, so the
  // end is compared as well.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

WebOptions WebOptionsFrom(const Settings& settings) {
  WebOptions web;
  web.connectTimeout =
      std::chrono::milliseconds(SettingNumber(settings, "webConnectTimeoutMs", 5000));
  web.totalTimeout = std::chrono::milliseconds(SettingNumber(settings, "webTotalTimeoutMs", 10000));
  web.maxBodyBytes = static_cast<std::size_t>(SettingNumber(settings, "webMaxBodyBytes", 1 << 20));
  return web;
}

// Members are built in order, and the log must be open before the rest reports on itself.
Log& PrepareLog(Log& log, const std::filesystem::path& folder) {
  std::error_code ec;
  // With an error code passed, a failure does not throw, and a folder that is already there is no
  // error.
  std::filesystem::create_directories(folder, ec);
  log.OpenFile(folder / std::string(Game::kLogFile));
  return log;
}

}  // namespace

// C++ initializes members in the order the class declares them, whatever the order here, so the
// declarations must keep `log` before `files`, `files` before `store`, `settings` before `web`,
// and these before `engine`. The clocks given to adverts, localization and social read the engine,
// so they must not be called before it is built.
Game::Game(const GameOptions& options, SceneRegistry scenes)
    : files(ResolveDataFolder(options.dataDir),
            PrepareLog(log, ResolveDataFolder(options.dataDir))),
      store(PlayerStore::Open(files.Root() / kPlayerStoreFile, log)),
      settings(LoadSettings(options, log)),
      web(log, WebOptionsFrom(settings)),
      analytics(&files, log),
      adverts([this] { return engine.time().unscaledTimeExact(); }, log),
      gamesService(&files, log),
      localization([this] { return engine.time().unscaledTimeExact(); }, log),
      social([this] { return engine.time().frameCount(); }, log),
      push(log),
      engine(log, std::move(scenes), EngineServices{store.get(), &web, &files, &settings}),
      frameTime_(1.f / static_cast<float>(options.fps)) {
  log.Info("Torque Duke: data folder " + files.Root().string());
  // Without --seed every run races differently, as a player expects.
  engine.random().Seed(options.seed ? *options.seed : std::random_device{}());
  // One object is registered under several types, so a lookup by either type reaches the same
  // state.
  engine.SetService<Analytics>(&analytics);
  engine.SetService<LocalAnalytics>(&analytics);
  engine.SetService<Adverts>(&adverts);
  engine.SetService<LocalAdverts>(&adverts);
  engine.SetService<GamesService>(&gamesService);
  engine.SetService<SocialPlatform>(&gamesService);
  engine.SetService<LocalGamesService>(&gamesService);
  engine.AddFramePump([this] { adverts.Pump(); });
  engine.SetService<Localization>(&localization);
  engine.SetService<LocalLocalization>(&localization);
  // Called in the constructor's body, where the engine that its clock reads already exists.
  localization.Initialize();
  engine.SetService<Social>(&social);
  engine.SetService<Push>(&push);
  engine.SetService<Review>(&review);
  engine.AddFramePump([this] {
    social.Pump();
    push.Pump();
    review.Pump();
  });
  // A screenshot plays unattended, as the headless game does.
  drive.autopilot =
      (options.headless || options.mode == GameOptions::Mode::Screenshot) && options.autopilot;
  engine.SetService<kit::Handling>(&handling);
  engine.SetService<kit::DriveSettings>(&drive);
  // Any other text, a misspelt one included, leaves the units at their default.
  if (settings.GetOr("speedUnit", "kmh") == "mph") kitSettings.units = kit::SpeedUnit::Mph;
  engine.SetService<kit::KitSettings>(&kitSettings);
  RegisterGameNames(engine);
  if (options.headless && options.shot.sized)
    engine.screen().SetResolution(options.shot.width, options.shot.height, false);
  // Screenshot and headless runs get no desktop opener from here.
  if (!options.headless && options.mode == GameOptions::Mode::Play)
    engine.application().SetOpener(LaunchDesktopOpener);
}

Game::~Game() = default;

void Game::Step() {
  const auto start = std::chrono::steady_clock::now();
  engine.Frame(frameTime_);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ++frames_;
  frameTotal_ += took;
  slowestFrame_ = std::max(slowestFrame_, took);
}

// The three are cleared together so that the count, the total and the slowest frame keep
// describing the same frames.
void Game::ResetFrameWatch() {
  frames_ = 0;
  frameTotal_ = {};
  slowestFrame_ = {};
}

int Game::RunHeadless() {
  const auto& entries = engine.Scenes().Entries();
  // Tested first because front() below needs at least one entry.
  if (entries.empty()) {
    log.Error("The build has no scenes to run");
    return 1;
  }
  engine.LoadScene(entries.front().name);
  // Played headless the game keeps to the clock; the driver and scripts step as fast as they like.
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(frameTime_));
  auto next = std::chrono::steady_clock::now();
  // Looked at between frames, so the frame in which the game asks to quit is still completed.
  while (!engine.application().QuitRequested()) {
    Step();
    // Counted from the previous deadline and not from now, so a late frame is caught up. At 50 fps
    // a first frame of 30 ms misses its 20 ms deadline, sleep_until returns at once, and the next
    // deadline at 40 ms leaves 10 ms.
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace tdk
