#include "app/driver/session.h"

#include "app/driver/request.h"

namespace tdk::driver {

namespace {

// A frame the pace could not run: the window is gone, and the session with it.
struct WindowGone : Refusal {
  WindowGone() : Refusal("the window was closed") {}
};

}  // namespace

Session::Session(Game& driven)
    : game(driven),
      engine(driven.engine),
      pace{[&driven](bool) {
             driven.Step();
             return true;
           },
           {}} {}

void Session::Frame(bool drawn) {
  if (pace.frame(drawn)) return;
  finished = true;
  throw WindowGone();
}

Json Session::Clock(Json answer) const {
  answer["frame"] = engine.time().frameCount();
  answer["time"] = ShortestDouble(engine.time().time());
  return answer;
}

Json Session::SceneName() const {
  return engine.ActiveScene() != nullptr ? Json(engine.ActiveScene()->Name()) : Json();
}

}  // namespace tdk::driver
