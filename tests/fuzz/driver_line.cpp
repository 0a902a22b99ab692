// Driver request lines over any bytes, one request a line, answered by the whole headless
// game: every line gets exactly one JSON answer with an "ok" member, and nothing crashes.
// Requests that only run frames for long (or go to the real network) are left out: they test
// patience, not the parser.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/driver.h"
#include "app/game.h"
#include "content/build_scenes.h"
#include "platform/engine/json.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

bool Slow(const tdk::Json& request) {
  if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) return false;
  const std::string op = request["op"].get<std::string>();
  const auto number = [&](const char* key, double fallback) {
    const auto it = request.find(key);
    return it == request.end() ? fallback : it->is_number() ? it->get<double>() : 0.0;
  };
  if (op == "step") return number("frames", 1) > 5;
  if (op == "wait" || op == "until") return number("seconds", 10) > 0.2;
  if (op == "net") return request.contains("mode") && request["mode"] == "live";
  return false;
}

tdk::GameOptions Options() {
  tdk::GameOptions options;
  options.headless = true;
  options.dataDir = tdk::fuzz::Folder();
  options.seed = 1;
  options.settingsFile = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json";
  // Nothing may reach out of the machine, even after a request sets the web live.
  options.settings = {{"url", "http://127.0.0.1:9/"}, {"urlDate", "http://127.0.0.1:9/api/ip"}};
  return options;
}

tdk::Game& Quiet(tdk::Game& game) {
  game.log.SetEcho(false);
  game.web.SetMode(tdk::WebMode::Scripted);
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tdk::Game game(Options(), tdk::BuildScenes());
  static tdk::Driver driver(Quiet(game));
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const auto request = tdk::ParseJson(line);
    if (request && Slow(*request)) continue;
    const auto answer = tdk::ParseJson(driver.Handle(line));
    if (!answer || !answer->is_object() || !answer->contains("ok") || !(*answer)["ok"].is_boolean())
      std::abort();
  }
  return 0;
}
