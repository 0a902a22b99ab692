#include "race/RaceClock.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/engine.h"
#include "race/GameController.h"
#include "race/LevelController.h"
#include "race/NNCar.h"
#include "state/tags.h"

namespace tdk {

void RaceFinish::Bind(RecordBinder<RaceFinish>& b) {
  b.Field("car", &RaceFinish::car).Field("seconds", &RaceFinish::seconds);
}

std::string RaceTimeText(float seconds) {
  const long tenths = static_cast<long>(std::max(seconds, 0.f) * 10.f);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

void RaceClock::Bind(Binder<RaceClock>& b) {
  b.Field("gc", &RaceClock::gc)
      .Field("level", &RaceClock::level)
      .Field("running", &RaceClock::running)
      .Field("seconds", &RaceClock::seconds)
      .Field("finishers", &RaceClock::finishers)
      .Method("Crossings", &RaceClock::Crossings);
}

int RaceClock::Crossings() const { return level ? std::max(level->maxlap, 1) + 1 : 1; }

const RaceFinish* RaceClock::FinishOf(const NNCar* car) const {
  for (const RaceFinish& f : finishers)
    if (f.car.get() == car) return &f;
  return nullptr;
}

void RaceClock::Update() {
  if (over_) return;
  if (gc && gc->go) {
    // The result is up: what the replay drives over the line later is no finish.
    running = false;
    over_ = true;
    return;
  }
  if (!running) {
    running = engine().FindWithTag(tags::PlayerCar) != nullptr;
    return;
  }
  seconds += engine().time().deltaTime();
}

void RaceClock::OnTriggerEnter(GameObject& other) {
  // The player's own finish ends the race in this same contact, before the line hears of
  // it, so a crossing counts until the clock has seen the race end.
  if (!running || over_) return;
  NNCar* car = other.GetComponent<NNCar>();
  if (car == nullptr) return;
  auto it = std::find_if(crossed_.begin(), crossed_.end(),
                         [car](const auto& entry) { return entry.first.get() == car; });
  if (it == crossed_.end()) it = crossed_.insert(crossed_.end(), {Ref<NNCar>(car), 0});
  if (++it->second == Crossings()) finishers.push_back({car, seconds});
}

}  // namespace tdk
