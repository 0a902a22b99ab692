/*
 * Turns the command line into a GameOptions, or into an error text for the caller to print.
 * ParseOptions looks each word up in the kOptions table and runs that row's function, which writes
 * into the options and answers with an error text, or "" when it took the value. Once the words
 * are used up, CheckTogether judges the combination, so the order of the options does not matter
 * to it. Options that hold one value keep the last one given, while --set and --press add to a
 * list.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace tdk {

namespace {
// Takes integers; a float argument picks the overload below. An unsigned type refuses a minus
// sign, and a number too large for T fails as well.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: "12x" stops at the x, so end falls short and it is refused.
  return ec == std::errc() && end == text.data() + text.size();
}
// strtof, since not every standard library parses floating point with from_chars; a number
// must start the text, as from_chars asks (strtof alone would skip blanks and take a '+').
bool ParseNumber(std::string_view text, float& out) {
  // The empty test comes first because front() needs a character to read.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                        text.front() == '-' || text.front() == '.')) {
    return false;
  }
  // strtof reads up to a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  // strtof sets errno on overflow but does not clear it on success, so an old error would refuse a
  // good number. With it cleared, 1e50 is refused as out of range.
  errno = 0;
  out = std::strtof(copy.c_str(), &end);
  // A lone "-" passes the first test, but strtof then converts nothing and leaves end at the
  // start, so it fails here.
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

namespace {

// One command-line option: its name, whether a value follows it, and what it does to the
// options; an error text, or "" when taken.
struct Option {
  std::string_view name;
  bool takesValue;
  std::string (*apply)(GameOptions& options, std::string_view value);
};

// Returns the "taken" answer so that a table row can set the mode and finish in one expression.
std::string SetMode(GameOptions& options, GameOptions::Mode mode) {
  options.mode = mode;
  return "";
}

// Splits at the first x: "450x800" gives 450 and 800, while "450x800x2" leaves "800x2" for the
// height and fails. Width and height may already be overwritten when an error is returned;
// ParseOptions then drops the whole options object.
std::string ParseSize(GameOptions::Shot& shot, std::string_view v) {
  const std::size_t x = v.find('x');
  if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), shot.width) ||
      !ParseNumber(v.substr(x + 1), shot.height) || shot.width < 16 || shot.height < 16 ||
      shot.width > 4096 || shot.height > 4096) {
    return "--size takes WxH, each from 16 to 4096";
  }
  shot.sized = true;
  return "";
}

// Splits at the first '=', so a value may hold more of them: "a=b=c" is name a, value b=c. "a="
// gives an empty value, and "=x" is refused for want of a name.
std::string ParseSetting(GameOptions& options, std::string_view v) {
  const std::size_t eq = v.find('=');
  if (eq == std::string_view::npos || eq == 0) return "--set takes name=value";
  options.settings.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
  return "";
}

using Mode = GameOptions::Mode;
using Options = GameOptions;

// Lambdas without captures convert to plain function pointers, so a row needs no state of its own.
// Each row that picks a mode overwrites the one before it.
constexpr Option kOptions[] = {
    {"--headless", false,
     [](Options& o, std::string_view) {
       o.headless = true;
       return std::string();
     }},
    {"--no-autopilot", false,
     [](Options& o, std::string_view) {
       o.autopilot = false;
       return std::string();
     }},
    {"--driver", false, [](Options& o, std::string_view) { return SetMode(o, Mode::Driver); }},
    {"--script", true,
     [](Options& o, std::string_view v) {
       o.script = std::string(v);
       return SetMode(o, Mode::Script);
     }},
    {"--race", true,
     [](Options& o, std::string_view v) {
       o.raceMap = std::string(v);
       return SetMode(o, Mode::Race);
     }},
    {"--stage", true,
     [](Options& o, std::string_view v) {
       // Whether the stage exists is left to RaceMapIndex. Zero counts as no stage given, see
       // CheckTogether.
       return ParseNumber(v, o.raceStage) ? std::string() : "--stage takes a whole number";
     }},
    {"--autoplay", true,
     [](Options& o, std::string_view v) {
       o.mode = Mode::Autoplay;
       return ParseNumber(v, o.autoplayRaces) && o.autoplayRaces >= 1 && o.autoplayRaces <= 10000
                  ? std::string()
                  : "--autoplay takes a number of races from 1 to 10000";
     }},
    {"--data-dir", true,
     [](Options& o, std::string_view v) {
       o.dataDir = std::string(v);
       return std::string();
     }},
    {"--settings", true,
     [](Options& o, std::string_view v) {
       o.settingsFile = std::string(v);
       return std::string();
     }},
    {"--seed", true,
     [](Options& o, std::string_view v) {
       // Parsed into a local, so that o.seed stays unset unless the number is good; an unset seed
       // differs from a seed of 0.
       std::uint32_t seed = 0;
       if (!ParseNumber(v, seed))
         return std::string("--seed takes a whole number from 0 to 4294967295");
       o.seed = seed;
       return std::string();
     }},
    {"--fps", true,
     [](Options& o, std::string_view v) {
       return ParseNumber(v, o.fps) && o.fps >= 1 && o.fps <= 1000
                  ? std::string()
                  : "--fps takes a whole number from 1 to 1000";
     }},
    {"--screenshot", true,
     [](Options& o, std::string_view v) {
       o.shot.file = std::string(v);
       return SetMode(o, Mode::Screenshot);
     }},
    {"--scene", true,
     [](Options& o, std::string_view v) {
       o.shot.scene = std::string(v);
       return std::string();
     }},
    {"--after", true,
     [](Options& o, std::string_view v) {
       return ParseNumber(v, o.shot.after) && o.shot.after >= 0.f && o.shot.after <= 3600.f
                  ? std::string()
                  : "--after takes seconds from 0 to 3600";
     }},
    {"--press", true,
     [](Options& o, std::string_view v) {
       o.shot.presses.emplace_back(v);
       return std::string();
     }},
    {"--size", true, [](Options& o, std::string_view v) { return ParseSize(o.shot, v); }},
    {"--set", true, ParseSetting},
};

// What the options ask for together; an error text, or "" when it makes sense.
std::string CheckTogether(const GameOptions& options) {
  // --size is left out of this test because it also sets the headless screen. An explicit --after
  // 0 equals the default and passes in any mode.
  if ((!options.shot.scene.empty() || options.shot.after > 0.f || !options.shot.presses.empty()) &&
      options.mode != Mode::Screenshot) {
    return "--scene, --after and --press go with --screenshot";
  }
  if (options.mode != Mode::Play && options.mode != Mode::Screenshot &&
      options.mode != Mode::Driver && !options.headless) {
    return "--script, --race and --autoplay need --headless";
  }
  // Both or neither: --race alone compares true with false, --stage 5 alone false with true, and
  // either is refused.
  if ((options.mode == Mode::Race) != (options.raceStage != 0)) {
    return "--race MAP and --stage N go together";
  }
  return "";
}

}  // namespace

std::optional<GameOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
  GameOptions options;
  // Set before the loop, so that --settings replaces it.
  options.settingsFile = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const Option* option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                        [&](const Option& o) { return o.name == arg; });
    if (option == std::end(kOptions)) {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    std::string_view value;
    if (option->takesValue) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      // The next word is the value whatever it looks like, even with leading dashes; the step of i
      // keeps it from being read as an option.
      value = argv[++i];
    }
    error = option->apply(options, value);
    if (!error.empty()) return std::nullopt;
  }
  error = CheckTogether(options);
  if (!error.empty()) return std::nullopt;
  return options;
}

}  // namespace tdk
