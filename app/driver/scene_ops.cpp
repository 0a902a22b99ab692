// Scenes and time: scene, load, step, wait, until.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "app/driver/op_table.h"
#include "app/driver/request.h"
#include "app/driver/targets.h"

namespace tdk::driver {

namespace {

constexpr std::int64_t kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 24.0 * 3600.0;

// The range test is negated as a whole so that NaN, which fails both comparisons, would be refused
// as well.
double LimitSeconds(const Json& request, double fallback) {
  const double s = request.contains("seconds") ? NeedNumber(request, "seconds") : fallback;
  if (!(s >= 0.0 && s <= kMaxSeconds)) throw Refusal("\"seconds\" out of range");
  return s;
}

// Steps until `done` holds or `seconds` of unscaled time pass; false on time-out.
bool StepUntil(Session& session, double seconds, const std::function<bool()>& done) {
  const Time& time = session.engine.time();
  const double end = time.unscaledTimeExact() + seconds;
  // `done` is asked before the deadline is looked at, so a condition that already holds succeeds
  // without a frame even at 0 seconds, and one that comes true in the last frame still counts.
  while (!done()) {
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one frame
    // more at the deadline.
    if (time.unscaledTimeExact() >= end - 1e-9) return false;
    session.Frame(false);
  }
  return true;
}

Json SceneState(Session& session, const Json&) {
  Json ok = Ok();
  ok["scene"] = session.SceneName();
  ok["timeScale"] = ShortestDouble(session.engine.time().timeScale());
  return session.Clock(ok);
}

Json Load(Session& session, const Json& request) {
  Engine& engine = session.engine;
  const std::string name = NeedText(request, "scene");
  // Taken before LoadScene so the loop can see the count move. The scene's name would not do, as
  // it stays the same when the active scene is loaded again.
  const std::int64_t before = engine.SceneLoads();
  if (!engine.LoadScene(name)) throw Refusal("no scene named " + name + " in the build");
  // A scene that keeps asking for other loads could hold this forever: bound it.
  for (int i = 0; engine.SceneLoads() == before; ++i) {
    // Tested before the frame runs, so exactly 600 frames pass before the refusal.
    if (i == 600) throw Refusal("the load of " + name + " did not take effect");
    session.Frame(false);
  }
  session.Frame(false);  // the new scene's first frame
  Json ok = Ok();
  ok["scene"] = session.SceneName();
  return session.Clock(ok);
}

Json Step(Session& session, const Json& request) {
  const double n = request.contains("frames") ? NeedNumber(request, "frames") : 1.0;
  // Checked before the cast below: 2.5 is refused by the trunc test, while 0 passes and runs no
  // frame.
  if (!(n >= 0 && n <= static_cast<double>(kMaxFrames)) || std::trunc(n) != n) {
    throw Refusal("\"frames\" must be a whole number from 0 to 1000000");
  }
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(n); ++i) session.Frame(true);
  return session.Clock(Ok());
}

Json Wait(Session& session, const Json& request) {
  const double seconds = LimitSeconds(request, 0.0);
  const Time& time = session.engine.time();
  const double end = time.unscaledTimeExact() + seconds;
  // The extra second keeps the time-out behind the condition: a wait of 2 ends at 2 while the
  // limit stands at 3, so the result needs no check.
  StepUntil(session, seconds + 1.0, [&] { return time.unscaledTimeExact() >= end - 1e-9; });
  return session.Clock(Ok());
}

Json Until(Session& session, const Json& request) {
  Engine& engine = session.engine;
  const double seconds = LimitSeconds(request, 10.0);
  std::function<bool()> done;
  std::string what;
  // The keys are tried in this order; a request with both "scene" and "gone" waits for the scene
  // alone.
  if (request.contains("scene")) {
    const std::string name = NeedText(request, "scene");
    what = "scene " + name;
    done = [&engine, name] {
      return engine.ActiveScene() != nullptr && SameName(engine.ActiveScene()->Name(), name);
    };
  } else if (request.contains("active")) {
    const Json target = request["active"];
    what = CompactJson(target) + " to be active";
    // Resolved anew at each check, so objects created while the frames run are found. A malformed
    // target is refused at the first check, before a frame has run.
    done = [&engine, target] { return Resolve(engine, target) != nullptr; };
  } else if (request.contains("gone")) {
    const Json target = request["gone"];
    what = CompactJson(target) + " to be gone";
    // An object that is merely hidden counts as gone too, unless the target says "inactive": true.
    done = [&engine, target] { return Resolve(engine, target) == nullptr; };
  } else {
    throw Refusal("until needs \"scene\", \"active\" or \"gone\"");
  }
  if (!StepUntil(session, seconds, done)) throw Refusal("timed out waiting for " + what);
  return session.Clock(Ok());
}

constexpr std::array kOps{Op{"scene", SceneState}, Op{"load", Load}, Op{"step", Step},
                          Op{"wait", Wait}, Op{"until", Until}};

}  // namespace

std::span<const Op> SceneOps() { return kOps; }

}  // namespace tdk::driver
