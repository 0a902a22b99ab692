#include "modes/vsController.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/engine/player_store.h"
#include "state/driver_name.h"
#include "state/keys.h"
#include "state/map_table.h"

namespace tdk {

namespace {

constexpr float kSearchMin = 3.f;
constexpr float kSearchMax = 10.f;
constexpr float kRevealSeconds = 2.f;
// Integer draws exclude their upper bound: levels +0..7, balances 1000..1999999.
constexpr int kRivalLevelsAbove = 8;
constexpr int kBalanceMin = 1000;
constexpr int kBalanceEnd = 2000000;

std::string LevelText(std::int64_t level) { return std::to_string(level) + " Level"; }

// A picture drawn from a pool; an empty pool leaves the image as it is.
void DrawPicture(Random& random, const Ref<ui::Image>& image,
                 const std::vector<std::string>& pool) {
  if (pool.empty()) return;
  const std::string& picture =
      pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
  if (ui::Image* i = image.get()) i->sprite = picture;
}

}  // namespace

void vsController::Bind(Binder<vsController>& b) {
  b.Field("p2image", &vsController::p2image)
      .Field("p2Sprite", &vsController::p2Sprite)
      .Field("p2name", &vsController::p2name)
      .Field("p2lvl", &vsController::p2lvl)
      .Field("p2dlr", &vsController::p2dlr)
      .Field("p2loading", &vsController::p2loading)
      .Field("cimage", &vsController::cimage)
      .Field("cSprite", &vsController::cSprite)
      .Field("currentLevel", &vsController::currentLevel)
      .Field("maps", &vsController::maps)
      .Field("mapsi", &vsController::mapsi)
      .Field("p1name", &vsController::p1name)
      .Field("p1lvl", &vsController::p1lvl)
      .Field("p1dlr", &vsController::p1dlr)
      .Field("loadingMap", &vsController::loadingMap)
      .Field("cntObj", &vsController::cntObj)
      .Field("cntText", &vsController::cntText)
      .Field("cntint", &vsController::cntint)
      .Field("cntbool", &vsController::cntbool)
      .Field("stage", &vsController::stage)
      .Field("fuel", &vsController::fuel)
      .Field("dr", &vsController::dr)
      .Field("mn", &vsController::mn)
      .Field("vspanel", &vsController::vspanel)
      .Field("vslockobj", &vsController::vslockobj)
      .Field("arenalockobj", &vsController::arenalockobj)
      .Method("ConnectVS", &vsController::ConnectVS)
      .Method("ConnectARENA", &vsController::ConnectARENA)
      .Method("CloseVs", &vsController::CloseVs)
      .Method("StartVsRace", &vsController::StartVsRace)
      .Method("GenerateName", &vsController::GenerateName)
      .Method("GoRace", &vsController::GoRace);
}

void vsController::Start() {
  const PlayerStore& store = engine().store();
  currentLevel = store.Get(keys::currentLevel);
  fuel = store.Get(keys::fuel);
  ui::SetText(p1name, store.Get(keys::name));
  ui::SetText(p1lvl, LevelText(currentLevel));
  ui::SetText(p1dlr, ThousandsText(store.Get(keys::dollar)));
  if (currentLevel < kVersusLevel) SetActive(vslockobj, true);
  if (currentLevel < kArenaLevel) SetActive(arenalockobj, true);
}

void vsController::Update() {
  if (!cntbool) return;
  // The default rounding mode sends halves to the even neighbour.
  ui::SetText(cntText, std::to_string(static_cast<int>(std::nearbyint(cntint))));
  cntint -= engine().time().deltaTime();
  if (cntint > 0.f) return;
  cntint = 0.f;
  GoRace();
  cntbool = false;
}

void vsController::ConnectVS() {
  if (currentLevel < kVersusLevel) return;
  DailyReward* daily = dr.get();
  if (daily == nullptr || !daily->connection) {
    gameObject().SetActive(false);
    if (daily != nullptr) daily->ConnectionFailed();
    return;
  }
  menu* fuelGate = mn.get();
  if (fuelGate == nullptr) return;
  fuelGate->FuelControlVS();
  if (fuelGate->fuel <= 0) return;
  // A failed probe earlier hid this object, and a hidden object runs no search.
  gameObject().SetActive(true);
  SetActive(vspanel, true);
  daily->Connected();
  // One match at a time: a press during a match ends it (its countdown too) and starts afresh.
  CloseVs();
  StartCoroutine(StartVsRace());
}

void vsController::ConnectARENA() {
  if (currentLevel >= kArenaLevel) engine().LoadScene(kArenaScene);
}

void vsController::ResetPanel() {
  ui::SetText(p2name, "");
  ui::SetText(p2lvl, "");
  ui::SetText(p2dlr, "");
  SetActive(p2loading, true);
  cntbool = false;
  SetActive(cntObj, false);
  if (ui::Image* car = cimage.get()) car->sprite.clear();
  cntint = kCountdownSeconds;
  SetActive(loadingMap, true);
}

void vsController::CloseVs() {
  ResetPanel();
  StopAllCoroutines();
}

Routine vsController::StartVsRace() {
  co_await wait_seconds(0.f);
  ResetPanel();
  for (std::size_t i = 0; i < kMaps.size() && i < maps.size(); ++i) SetActive(maps[i], false);
  Random& random = engine().random();
  co_await wait_seconds(random.Range(kSearchMin, kSearchMax));

  ui::SetText(p2name, GenerateName());
  // Summed wide: the level is stored data and may sit near the integer limit.
  ui::SetText(p2lvl, LevelText(std::int64_t{currentLevel} + random.Range(0, kRivalLevelsAbove)));
  ui::SetText(p2dlr, ThousandsText(random.Range(kBalanceMin, kBalanceEnd)));
  DrawPicture(random, p2image, p2Sprite);
  DrawPicture(random, cimage, cSprite);
  SetActive(p2loading, false);
  SetActive(loadingMap, false);
  mapsi = random.Range(0, kMapCount);
  if (static_cast<std::size_t>(mapsi) < maps.size())
    SetActive(maps[static_cast<std::size_t>(mapsi)], true);
  co_await wait_seconds(kRevealSeconds);

  cntbool = true;
  SetActive(cntObj, true);
}

std::string vsController::GenerateName() {
  // A generator of its own, so the name does not move the level, dollars and map drawn after
  // it from the engine's stream; seeded by the frame, so a seeded run repeats the name.
  std::mt19937 letters(static_cast<std::uint32_t>(engine().time().frameCount()));
  return GenerateDriverName(letters);
}

void vsController::GoRace() {
  if (leaving_) return;
  // Fuel spent on a race that cannot load would be lost. The load waits for the end of the
  // frame, so the keys written after asking for it are there when the race starts.
  const MapInfo* map = FindMap(mapsi);
  if (map == nullptr) {
    engine().log().Error("Versus map " + std::to_string(mapsi) + " is no map");
    return;
  }
  if (!engine().LoadScene(map->scene)) return;
  leaving_ = true;
  PlayerStore& store = engine().store();
  stage = kVersusStage;
  store.Set(keys::stage, stage);
  fuel = store.Get(keys::fuel) - 1;
  store.Set(keys::fuel, fuel);
}

}  // namespace tdk
