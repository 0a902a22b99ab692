#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tdk {

namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
// strtof, since not every standard library parses floating point with from_chars; a number
// must start the text, as from_chars asks (strtof alone would skip blanks and take a '+').
bool ParseNumber(std::string_view text, float& out) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                        text.front() == '-' || text.front() == '.')) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  out = std::strtof(copy.c_str(), &end);
  return errno == 0 && end == copy.c_str() + copy.size();
}
}  // namespace

std::string Usage() {
  return "usage: torqueduke [--headless] [--data-dir DIR] [--seed N] [--fps N]\n"
         "                  [--set name=value]... [--settings FILE] [--driver | --script FILE]\n"
         "                  [--no-autopilot] [--race MAP --stage N | --autoplay N] [--size WxH]\n"
         "       torqueduke --screenshot FILE.png [--scene NAME] [--after SECONDS]\n"
         "                  [--press NAME]... [--size WxH]\n";
}

std::optional<GameOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
  GameOptions options;
  options.settingsFile = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--no-autopilot") {
      options.autopilot = false;
    } else if (arg == "--driver") {
      options.mode = GameOptions::Mode::Driver;
    } else if (arg == "--script") {
      if (!value(v)) return std::nullopt;
      options.mode = GameOptions::Mode::Script;
      options.script = std::string(v);
    } else if (arg == "--race") {
      if (!value(v)) return std::nullopt;
      options.mode = GameOptions::Mode::Race;
      options.raceMap = std::string(v);
    } else if (arg == "--stage") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, options.raceStage)) {
        error = "--stage takes a whole number";
        return std::nullopt;
      }
    } else if (arg == "--autoplay") {
      if (!value(v)) return std::nullopt;
      options.mode = GameOptions::Mode::Autoplay;
      if (!ParseNumber(v, options.autoplayRaces) || options.autoplayRaces < 1 ||
          options.autoplayRaces > 10000) {
        error = "--autoplay takes a number of races from 1 to 10000";
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      options.dataDir = std::string(v);
    } else if (arg == "--settings") {
      if (!value(v)) return std::nullopt;
      options.settingsFile = std::string(v);
    } else if (arg == "--seed") {
      std::uint32_t seed = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, seed)) {
        error = "--seed takes a whole number from 0 to 4294967295";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (arg == "--fps") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, options.fps) || options.fps < 1 || options.fps > 1000) {
        error = "--fps takes a whole number from 1 to 1000";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      options.mode = GameOptions::Mode::Screenshot;
      options.shot.file = std::string(v);
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      options.shot.scene = std::string(v);
    } else if (arg == "--after") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, options.shot.after) || !(options.shot.after >= 0.f) ||
          options.shot.after > 3600.f) {
        error = "--after takes seconds from 0 to 3600";
        return std::nullopt;
      }
    } else if (arg == "--press") {
      if (!value(v)) return std::nullopt;
      options.shot.presses.emplace_back(v);
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      const std::size_t x = v.find('x');
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), options.shot.width) ||
          !ParseNumber(v.substr(x + 1), options.shot.height) || options.shot.width < 16 ||
          options.shot.height < 16 || options.shot.width > 4096 || options.shot.height > 4096) {
        error = "--size takes WxH, each from 16 to 4096";
        return std::nullopt;
      }
      options.shot.sized = true;
    } else if (arg == "--set") {
      if (!value(v)) return std::nullopt;
      const std::size_t eq = v.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        error = "--set takes name=value";
        return std::nullopt;
      }
      options.settings.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  if ((!options.shot.scene.empty() || options.shot.after > 0.f || !options.shot.presses.empty()) &&
      options.mode != GameOptions::Mode::Screenshot) {
    error = "--scene, --after and --press go with --screenshot";
    return std::nullopt;
  }
  if (options.mode != GameOptions::Mode::Play && options.mode != GameOptions::Mode::Screenshot &&
      options.mode != GameOptions::Mode::Driver && !options.headless) {
    error = "--script, --race and --autoplay need --headless";
    return std::nullopt;
  }
  if ((options.mode == GameOptions::Mode::Race) != (options.raceStage != 0)) {
    error = "--race MAP and --stage N go together";
    return std::nullopt;
  }
  return options;
}

}  // namespace tdk
