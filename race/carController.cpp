/*
 * Handles what the player's car drives into: finish lines, lap lines, pickups and objects to hide.
 * Start copies the balance, experience, stage and map counters from the store; the trigger handler
 * and Finish change those copies and write them back. Both kinds of finish meet in Finish, which
 * pays once a race by the first matching row of the payout table, reports the outcome to the race
 * flow, moves the map's progress on after a win and has the finish list built.
 */
#include "race/carController.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/kit/kit.h"
#include "race/FinishList.h"
#include "race/GameController.h"
#include "race/StageSetup.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "state/tags.h"

namespace tdk {

namespace {

using Kind = carController::FinishKind;

constexpr std::uint8_t Bit(Kind k) { return static_cast<std::uint8_t>(k); }
// One bit for each kind of finish, so a payout row can serve either or both.
constexpr std::uint8_t kPoint = Bit(Kind::PointToPoint);
constexpr std::uint8_t kLap = Bit(Kind::LapCircuit);
constexpr std::uint8_t kBoth = kPoint | kLap;
constexpr int kAnyStage = std::numeric_limits<int>::max();

// What a finish pays. The first row matching the finish kind, the place text and the stage
// decides; `place` empty matches any text.
struct Payout {
  std::uint8_t kinds;
  std::string_view place;
  int stageMin;
  int stageMax;
  int perStage;  // dollars = perStage × stage + flat
  int flat;
  float exp;
  bool win;
  bool shown;  // the amount goes onto the result panel
};

// Order matters: rows for single stages stand before the wide ranges that would also match them.
// Second place at stage 4 pays 250 × 4 = 1000. At stage 100 it is past the limit of 99 and falls
// through to the last row's flat 200, as do fourth place and an empty place text.
constexpr std::array kPayouts{
    Payout{kBoth, "1", kVersusStage, kVersusStage, 0, 8000, 150.f, true, true},
    Payout{kPoint, "1", 100, 100, 0, 5000, 250.f, true, true},
    Payout{kPoint, "1", 101, 101, 0, 10000, 300.f, true, true},
    Payout{kPoint, "1", 102, 102, 0, 15000, 500.f, true, true},
    Payout{kPoint, "1", -kAnyStage, kAnyStage, 1000, 0, 150.f, true, true},
    Payout{kLap, "1", 1, 5, 500, 0, 100.f, true, true},
    Payout{kLap, "1", 100, 100, 0, 7000, 250.f, true, true},
    Payout{kLap, "1", 101, 101, 0, 12000, 350.f, true, true},
    Payout{kLap, "1", 102, 102, 0, 18000, 600.f, true, true},
    Payout{kLap, "1", -kAnyStage, kAnyStage, 1000, 0, 200.f, true, true},
    Payout{kBoth, "2", -kAnyStage, 99, 250, 0, 0.f, false, true},
    Payout{kBoth, "3", -kAnyStage, 99, 200, 0, 0.f, false, true},
    Payout{kBoth, "", -kAnyStage, kAnyStage, 0, 200, 0.f, false, false},
};

const Payout& FindPayout(Kind kind, std::string_view place, int stage) {
  for (const Payout& p : kPayouts) {
    if ((p.kinds & Bit(kind)) == 0) continue;
    if (!p.place.empty() && p.place != place) continue;
    if (stage < p.stageMin || stage > p.stageMax) continue;
    return p;
  }
  // Covers what even the last row leaves out, such as the lowest int, which is one below
  // -kAnyStage.
  return kPayouts.back();
}

// Laps that end the race: one-lap races up to stage 5, two laps from 6, with the grid
// behind the line (so one crossing more than the laps).
int CrossingsToFinish(int stage) { return stage <= 5 ? 2 : 3; }

// Indexed by the map's `index`, so the order here must follow that and not the order of the
// fields.
constexpr std::array<int carController::*, kMapCount> kCounters{
    &carController::_istanbul, &carController::_newyork, &carController::_alberta,
    &carController::_nuuk,     &carController::_sahara,  &carController::_salvador};

void SetPressed(Engine& engine, std::string_view tag, bool pressed) {
  if (GameObject* o = engine.FindWithTag(tag)) {
    if (auto* button = o->GetComponent<kit::TouchButton>()) button->pressed = pressed;
  }
}

}  // namespace

void carController::Bind(Binder<carController>& b) {
  b.Field("gc", &carController::gc)
      .Field("carpos", &carController::carpos)
      .Field("dollar", &carController::dollar)
      .Field("_alberta", &carController::_alberta)
      .Field("_newyork", &carController::_newyork)
      .Field("_istanbul", &carController::_istanbul)
      .Field("_salvador", &carController::_salvador)
      .Field("_nuuk", &carController::_nuuk)
      .Field("_sahara", &carController::_sahara)
      .Field("stage", &carController::stage)
      .Field("currentmap", &carController::currentmap)
      .Field("lap", &carController::lap)
      .Field("currentExp", &carController::currentExp)
      .Field("lbfin", &carController::lbfin)
      .Field("finishPaid", &carController::finishPaid);
}

void carController::Start() {
  Engine& e = engine();
  gc = e.FindWithTag(tags::GameController);
  lbfin = e.FindWithTag(tags::LbFin);
  // The place label is looked up only in a scene that belongs to a known map. Elsewhere `carpos`
  // is not set here, and a finish without it has an empty place.
  if (const Scene* scene = e.ActiveScene()) {
    for (const MapInfo& map : kMaps) {
      if (!SameName(scene->Name(), map.scene)) continue;
      if (GameObject* label = e.FindWithTag(tags::PlayerCarPosition))
        carpos = label->GetComponent<ui::Text>();
      break;
    }
  }
  // Payouts add to these copies and store the sums, so a balance stored elsewhere during the race
  // would be overwritten by the next payout.
  const PlayerStore& store = e.store();
  dollar = store.Get(keys::dollar);
  _alberta = store.Get(keys::_alberta);
  _newyork = store.Get(keys::_newyork);
  _istanbul = store.Get(keys::_istanbul);
  _salvador = store.Get(keys::_salvador);
  _nuuk = store.Get(keys::_nuuk);
  _sahara = store.Get(keys::_sahara);
  stage = store.Get(keys::stage);
  currentmap = store.Get(keys::currentmap);
  currentExp = store.Get(keys::currentExp);
}

void carController::OnTriggerEnter(GameObject& other) {
  if (other.CompareTag(tags::Finish)) Finish(FinishKind::PointToPoint);
  if (other.CompareTag(tags::lapFinish)) {
    ++lap;
    if (StageSetup* setup = gc ? gc->GetComponent<StageSetup>() : nullptr) setup->LapUpgrade(lap);
    // At stage 3 the second crossing finishes, at stage 6 the third. A stage below 1 cannot finish
    // by laps. Later crossings get here too, and Finish turns them away.
    if (stage >= 1 && lap >= CrossingsToFinish(stage)) Finish(FinishKind::LapCircuit);
  }
  if (other.CompareTag(tags::PlaneDestroy)) other.SetActive(false);
  if (other.CompareTag(tags::fxo_dollar)) {
    // A collected pickup is hidden; a late contact with it pays nothing more.
    if (!other.ActiveInHierarchy()) return;
    // Hidden before it pays, so the check above stops a second contact.
    other.SetActive(false);
    AddDollars(kPickupDollars);
    engine().store().Set(keys::dollar, dollar);
    if (auto* sound = gameObject().GetComponent<AudioSource>()) sound->Play();
  }
}

// Settles the race at the first finish. The order is: refuse a repeated or late finish, take over
// the pedals, work out the payout, store it, then announce the result.
void carController::Finish(FinishKind kind) {
  Engine& e = engine();
  if (finishPaid) {
    e.log().Info("Finish already paid");
    return;
  }
  GameController* flow = gc ? gc->GetComponent<GameController>() : nullptr;
  if (flow != nullptr && flow->go) {
    // The race flow ended the race first (the time limit ran out): it is not won now.
    finishPaid = true;
    e.log().Info("Race already over, finish not paid");
    return;
  }
  // Set before the race flow is called, so a finish that arrives during those calls is not paid
  // again.
  finishPaid = true;

  // Lets go of the gas and holds the handbrake, so the car does not drive on under a finger still
  // down.
  SetPressed(e, tags::gasClick, false);
  SetPressed(e, tags::handbrake, true);
  if (GameObject* standings = e.FindWithTag(tags::leaderboard)) {
    if (auto* text = standings->GetComponent<ui::Text>()) text->SetEnabled(true);
  }
  // The place is the label's text at this moment, compared whole: "1" wins, "1/6" would not match.
  const std::string place = carpos ? carpos->text : std::string();
  const Payout& payout = FindPayout(kind, place, stage);
  // Multiplied in 64 bits and clamped, so a very large stage number cannot overflow the int.
  const int amount = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{payout.perStage} * stage + payout.flat,
                               std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));

  PlayerStore& store = e.store();
  // Dollars and experience are stored before Victory is called.
  if (payout.win) {
    AddDollars(amount);
    store.Set(keys::dollar, dollar);
    if (flow != nullptr) flow->WinDollarTextUpgrade(amount);
    currentExp += payout.exp;
    store.Set(keys::currentExp, currentExp);
    if (flow != nullptr) flow->Victory();
    AdvanceStageCounter();
  } else {
    AddDollars(amount);
    // The flat 200 of the last row is paid without being put on the panel.
    if (flow != nullptr && payout.shown) flow->LoseDollarTextUpgrade(amount);
    store.Set(keys::dollar, dollar);
    if (flow != nullptr) flow->Lose();
  }
  if (FinishList* list = lbfin ? lbfin->GetComponent<FinishList>() : nullptr) list->GenerateLB();
}

// Moves the current map's counter on by one when the stage just won lies beyond it. With the
// counter at 3, winning stage 4 makes it 4, while winning stage 3 again changes nothing. An
// unknown map or a stage above kStagesPerMap - 1 leaves it alone.
void carController::AdvanceStageCounter() {
  const MapInfo* map = FindMap(currentmap);
  if (map == nullptr) return;
  // A reference to the member itself, so the increment below also updates the field.
  int& counter = this->*kCounters[static_cast<std::size_t>(map->index)];
  if (stage > kStagesPerMap - 1 || stage <= counter) return;
  counter += 1;
  engine().store().Set(map->stage_counter, counter);
}

// Changes only the copy in memory; the callers store it afterwards.
void carController::AddDollars(int amount) {
  // A balance at the top of the range stays there rather than wrapping to a debt.
  const std::int64_t sum = static_cast<std::int64_t>(dollar) + amount;
  // A balance 100 below the int limit that gains 200 ends at the limit.
  dollar = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace tdk
