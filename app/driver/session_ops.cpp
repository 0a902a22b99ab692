// The session's own commands and the engine's state: hello, engine, seed, screenshot, quit.

#include <array>
#include <cmath>

#include "app/driver.h"
#include "app/driver/op_table.h"
#include "app/driver/request.h"
#include "app/driver/values.h"

namespace tdk::driver {

namespace {

constexpr const char* kVersion = "0.1.0";

Json Hello(Session&, const Json&) {
  Json ok = Ok();
  ok["protocol"] = Driver::kProtocol;
  ok["version"] = kVersion;
  return ok;
}

// Runs no frame itself, so asking for the state does not advance the game.
Json EngineState(Session& session, const Json&) {
  Engine& engine = session.engine;
  const Screen& screen = engine.screen();
  Application& app = engine.application();
  // Made an object at once, so that a mixer without levels is answered as {} and not as null.
  Json mixer = Json::object();
  for (const auto& [name, db] : engine.mixer().Levels()) mixer[name] = ShortestDouble(db);
  Json ok = Ok();
  ok["timeScale"] = ShortestDouble(engine.time().timeScale());
  ok["frame"] = engine.time().frameCount();
  ok["orientation"] = std::string(OrientationName(screen.orientation));
  ok["resolution"] = Json::array({screen.width, screen.height});
  ok["safeArea"] = RectJson(screen.SafeArea());
  ok["fullScreen"] = screen.fullScreen;
  ok["targetFrameRate"] = screen.targetFrameRate;
  ok["vSync"] = screen.vSyncCount;
  // The game's own wish to quit, separate from the session's `finished`, which the quit op sets.
  ok["quit"] = app.QuitRequested();
  ok["openedUrls"] = app.OpenedUrls();
  ok["vibrations"] = app.Vibrations();
  ok["mixer"] = mixer;
  ok["gcSlices"] = app.GcSlices();
  return ok;
}

Json Seed(Session& session, const Json& request) {
  const double value = NeedNumber(request, "value");
  // A double holds each whole number up to 4294967295 exactly, so what passes here reaches the
  // 32-bit cast unchanged; -1 and 1.5 are refused.
  if (!(value >= 0 && value <= 4294967295.0) || std::trunc(value) != value) {
    throw Refusal("\"value\" is a whole number from 0 to 4294967295");
  }
  session.engine.random().Seed(static_cast<std::uint32_t>(value));
  return Ok();
}

Json Screenshot(Session& session, const Json& request) {
  const std::string file = NeedText(request, "file");
  // Without a window this function is empty, and calling it would throw std::bad_function_call in
  // place of a refusal.
  if (!session.pace.screenshot)
    throw Refusal("screenshot needs the window: run --driver without --headless");
  // An empty text means the file was written. The frame count and time in the answer are read
  // after this call.
  if (const std::string error = session.pace.screenshot(file); !error.empty()) throw Refusal(error);
  Json ok = Ok();
  ok["file"] = file;
  const Screen& screen = session.engine.screen();
  ok["resolution"] = Json::array({screen.width, screen.height});
  return session.Clock(ok);
}

Json Quit(Session& session, const Json&) {
  // Only marks the session, so this request still gets its answer. Session::Frame sets the same
  // flag when the pace can run no more.
  session.finished = true;
  return Ok();
}

// The names must be unique over the families together, not just here, or building the op table
// throws.
constexpr std::array kOps{Op{"hello", Hello}, Op{"engine", EngineState}, Op{"seed", Seed},
                          Op{"screenshot", Screenshot}, Op{"quit", Quit}};

}  // namespace

std::span<const Op> SessionOps() { return kOps; }

}  // namespace tdk::driver
