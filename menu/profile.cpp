/*
 * Polls the store for money, fuel and level on every fifth frame and copies them to the menu
 * texts, so values changed elsewhere show up without a notification. The test controls work from
 * the cached copies: they add, store the sum, read it back and write the text at once instead of
 * waiting for the next poll. Start only fills the copies; the texts wait for the first refresh.
 */
#include "menu/profile.h"

#include <climits>
#include <cstdint>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/format.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

namespace {

// The test controls can be pressed without end; the stored count stops at the int range
// instead of wrapping to the other sign.
int Add(int value, int delta) {
  // Widened before adding, because the int sum could overflow: 2147480000 + 10000 gives 2147490000
  // here, which is above INT_MAX and comes back as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void Put(const Ref<ui::Text>& target, const std::string& value) {
  // An unset target is skipped, so profileDollarText can stay empty.
  if (ui::Text* text = target.get()) text->text = value;
}

}  // namespace

void profile::Bind(Binder<profile>& b) {
  b.Field("dollar", &profile::dollar)
      .Field("dollarText", &profile::dollarText)
      .Field("currentLevel", &profile::currentLevel)
      .Field("levelText", &profile::levelText)
      .Field("fuel", &profile::fuel)
      .Field("fuelText", &profile::fuelText)
      .Field("profileDollarText", &profile::profileDollarText)
      .Method("FakeDollar", &profile::FakeDollar)
      .Method("FakeFuel", &profile::FakeFuel)
      .Method("FakeLevel", &profile::FakeLevel);
}

void profile::Start() {
  const PlayerStore& store = engine().store();
  dollar = store.Get(keys::dollar);
  currentLevel = store.Get(keys::currentLevel);
  fuel = store.Get(keys::fuel);
}

void profile::Update() {
  if (engine().time().frameCount() % 5 == 0) Refresh();
}

void profile::Refresh() {
  const PlayerStore& store = engine().store();
  dollar = store.Get(keys::dollar);
  Put(dollarText, GroupThousands(dollar));
  Put(profileDollarText, std::to_string(dollar));
  fuel = store.Get(keys::fuel);
  Put(fuelText, std::to_string(fuel));
  currentLevel = store.Get(keys::currentLevel);
  Put(levelText, std::to_string(currentLevel));
}

void profile::FakeDollar() {
  PlayerStore& store = engine().store();
  store.Set(keys::dollar, Add(dollar, kFakeDollars));
  dollar = store.Get(keys::dollar);
  // Plain digits until the next refresh puts the thousands separators back.
  Put(dollarText, std::to_string(dollar));
}

void profile::FakeFuel() {
  PlayerStore& store = engine().store();
  store.Set(keys::fuel, Add(fuel, 1));
  fuel = store.Get(keys::fuel);
  Put(fuelText, std::to_string(fuel));
}

void profile::FakeLevel() {
  PlayerStore& store = engine().store();
  store.Set(keys::fuel, Add(fuel, -1));
  fuel = store.Get(keys::fuel);
  Put(fuelText, std::to_string(fuel));
}

}  // namespace tdk
