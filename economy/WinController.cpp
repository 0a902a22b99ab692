/*
 * Runs the screen after a won race. Start fills it from the player store, applies a level-up that
 * is due and schedules the continue button; RandomReward draws a prize and AwardCollect pays it;
 * Continue picks the next race, spends one fuel and loads its scene. Start copies the stored
 * values into fields, and the later steps work from those copies. Two flags guard the way out:
 * collected_ lets a prize pay once, and leaving_ stops collecting and continuing once a scene load
 * is under way.
 */
#include "economy/WinController.h"

#include <climits>
#include <cstdint>

#include "menu/ExpSystem.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/engine/player_store.h"
#include "platform/engine/settings.h"
#include "platform/kit/kit.h"
#include "platform/sdk/analytics.h"
#include "services/GamesServiceController.h"
#include "state/keys.h"
#include "state/leaderboard.h"
#include "state/map_table.h"

namespace tdk {

namespace {

// The maps the continue rule sends a player of level 2, 3 and 4 to.
constexpr int kNewYork = 1;
constexpr int kAlberta = 2;
constexpr int kIstanbul = 0;

void Put(const Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

void ShowAt(const std::vector<Ref<GameObject>>& list, int index) {
  // A damaged store may hold any index; only a listed object is shown.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  if (GameObject* o = list[static_cast<std::size_t>(index)].get()) o->SetActive(true);
}

}  // namespace

// Start and MenuCntButtonActive pass "cntActive" and "mcntActive" to Invoke as text, so a rename
// here has to be made there too.
void WinController::Bind(Binder<WinController>& b) {
  b.Field("charint", &WinController::charint)
      .Field("chr", &WinController::chr)
      .Field("selectCar", &WinController::selectCar)
      .Field("winname", &WinController::winname)
      .Field("rewardDollar", &WinController::rewardDollar)
      .Field("dollar", &WinController::dollar)
      .Field("randomDollar", &WinController::randomDollar)
      .Field("VHK_Canvas", &WinController::VHK_Canvas)
      .Field("likeint", &WinController::likeint)
      .Field("liketext", &WinController::liketext)
      .Field("subject", &WinController::subject)
      .Field("cntButton", &WinController::cntButton)
      .Field("menuCntButton", &WinController::menuCntButton)
      .Field("stage", &WinController::stage)
      .Field("currentmap", &WinController::currentmap)
      .Field("currentLevel", &WinController::currentLevel)
      .Field("fuel", &WinController::fuel)
      .Field("currentExp", &WinController::currentExp)
      .Field("maxExp", &WinController::maxExp)
      .Field("gamesSvc", &WinController::gamesSvc)
      .Field("plights", &WinController::plights)
      .Method("SubjectGenerator", &WinController::SubjectGenerator)
      .Method("RandomReward", &WinController::RandomReward)
      .Method("AwardCollect", &WinController::AwardCollect)
      .Method("Continue", &WinController::Continue)
      .Method("ContinueWith", &WinController::ContinueWith)
      .Method("cntActive", &WinController::cntActive)
      .Method("mcntActive", &WinController::mcntActive)
      .Method("MenuCntButtonActive", &WinController::MenuCntButtonActive)
      .Method("GoToMenu", &WinController::GoToMenu);
}

void WinController::Awake() { engine().screen().orientation = ScreenOrientation::Portrait; }

void WinController::Start() {
  PlayerStore& store = engine().store();
  winner_ = store.Get(keys::name);
  // The fallback is set before SubjectGenerator runs, which builds one of its headlines from
  // winner_.
  if (winner_.empty()) winner_ = "YOU";
  Put(winname, winner_);

  charint = store.Get(keys::charint);
  ShowAt(chr, charint);

  selectCar = store.Get(keys::selectCar);
  if (GameObject* canvas = VHK_Canvas.get()) {
    if (auto* spawner = canvas->GetComponent<kit::CarSpawner>()) {
      // The choice has to be in place before Spawn is called for it to count.
      spawner->selectedVehicle = selectCar;
      spawner->Spawn();
    }
  }

  dollar = store.Get(keys::dollar);
  likeint = engine().random().Range(10000, 10000000);
  Put(liketext, ThousandsText(likeint) + " like");
  SubjectGenerator();
  Invoke("cntActive", kContinueDelay);

  fuel = store.Get(keys::fuel);
  currentmap = store.Get(keys::currentmap);
  stage = store.Get(keys::stage);
  currentExp = store.Get(keys::currentExp);
  maxExp = store.Get(keys::maxExp);
  currentLevel = store.Get(keys::currentLevel);

  // The leaderboard gets the level the race was won at, before this visit's level-up.
  if (GamesServiceController* service = gamesSvc.get()) {
    const Settings* settings = engine().services().settings;
    service->AddScoreToLeaderBoard(
        settings != nullptr ? settings->GetOr(kLevelLeaderboardSetting, "") : std::string(),
        currentLevel);
  }

  // LevelUpStep works on the three fields themselves, so they are stored together, and only when
  // it reports a level-up.
  if (ExpSystem::LevelUpStep(currentExp, maxExp, currentLevel)) {
    store.Set(keys::currentExp, currentExp);
    store.Set(keys::maxExp, maxExp);
    store.Set(keys::currentLevel, currentLevel);
  }

  // The check keeps an empty list from asking for a random number out of an empty range.
  if (!plights.empty())
    ShowAt(plights, engine().random().Range(0, static_cast<int>(plights.size())));
}

void WinController::SubjectGenerator() {
  switch (engine().random().Range(1, 6)) {
    case 1: Put(subject, "A new racer is born?"); break;
    case 2: Put(subject, "Great day at Torque Duke."); break;
    case 3: Put(subject, "Let's see how long he can continue to lead."); break;
    case 4: Put(subject, "Rival racers are crying!"); break;
    default: Put(subject, winner_ + " said, It was a great race and I got the prize!"); break;
  }
}

// A prize is a multiple of 500: a draw of 3 gives $1500. It is only shown here; AwardCollect adds
// it to the balance.
void WinController::RandomReward() {
  randomDollar = 500 * engine().random().Range(1, 17);
  Put(rewardDollar, "$" + std::to_string(randomDollar));
}

void WinController::AwardCollect() {
  // One prize pays once, and not at all once the scene is on its way out (the advert
  // collect has then paid in its place).
  if (collected_ || leaving_) return;
  // Summed in 64 bits and capped at INT_MAX, since an int sum past that limit would overflow.
  const std::int64_t sum = static_cast<std::int64_t>(dollar) + randomDollar;
  dollar = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
  engine().store().Set(keys::dollar, dollar);
  // A collect before a prize is drawn adds 0 and leaves the flag down, so the real prize can still
  // be paid.
  collected_ = randomDollar > 0;
}

void WinController::Continue() {
  if (leaving_) return;
  if (auto* analytics = engine().Service<Analytics>()) {
    analytics->DesignEvent("AwardCollect-NoAds", static_cast<float>(dollar));
  }
  // These are the copies from Start, with the level as it stands after any level-up.
  ContinueWith(stage, fuel, currentLevel, currentmap);
}

// Works out the whole move first and writes to the store only once a race is found, so the returns
// to the menu cost no fuel. Outside kVersusStage, stage 5 with 3 fuel at level 3 gives stage 1, 2
// fuel and the kAlberta map, while level 7 gives stage 6 on the same map.
void WinController::ContinueWith(int raceStage, int fuelLeft, int level, int map) {
  // The load waits for the end of the frame; a second continue before it would spend again.
  if (leaving_) return;
  // A damaged store can hold a negative tank; it is as empty as one at 0.
  if (raceStage == kVersusStage || fuelLeft <= 0) {
    Leave("MENU");
    return;
  }
  // A stage at INT_MAX stays where it is, because adding 1 would overflow.
  int nextStage = raceStage < INT_MAX ? raceStage + 1 : raceStage;
  const MapInfo* next = nullptr;
  bool moveMap = true;
  if (level == 3) {
    next = FindMap(kAlberta);
    nextStage = 1;
  } else if (level == 2) {
    next = FindMap(kNewYork);
    nextStage = 1;
  } else if (level == 4) {
    next = FindMap(kIstanbul);
  } else {
    // The remaining levels race on the map they are on, so currentmap needs no write.
    next = FindMap(map);
    moveMap = false;
  }
  // A map index outside the table has no race to go to; nothing is spent on it.
  if (next == nullptr) {
    Leave("MENU");
    return;
  }
  PlayerStore& store = engine().store();
  // The fuel is at least 1 here, since an empty tank has already gone to the menu, so the store
  // gets 0 or more.
  store.Set(keys::fuel, fuelLeft - 1);
  store.Set(keys::stage, nextStage);
  if (moveMap) store.Set(keys::currentmap, next->index);
  Leave(next->scene);
}

void WinController::cntActive() {
  if (GameObject* button = cntButton.get()) button->SetActive(true);
}

void WinController::mcntActive() {
  if (GameObject* button = menuCntButton.get()) button->SetActive(true);
}

void WinController::MenuCntButtonActive() { Invoke("mcntActive", kMenuDelay); }

void WinController::GoToMenu() {
  if (!leaving_) Leave("MENU");
}

// Keeps what LoadScene returns: if that is false, leaving_ stays down and the player can try
// again.
void WinController::Leave(std::string_view scene) { leaving_ = engine().LoadScene(scene); }

}  // namespace tdk
