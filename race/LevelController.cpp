/*
 * Sets up a race from three stored numbers and runs its time limit. Start reads the stage, map and
 * level, picks rivals by index through AddRival, which fills the roster, and then has CarGenerator
 * put that roster on the grid, so the roster has to be complete before the cars are placed. In a
 * trial, Start stores the limit but leaves the clock stopped; the delayed StageTime call sets the
 * flag that lets Update count down and end the race. CloseUI cancels both the pending call and a
 * running countdown.
 */
#include "race/LevelController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/analytics.h"
#include "race/RaceFlow.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "state/tags.h"

namespace tdk {

namespace {

// What a career stage races: up to six pool indices in grid order, or, for a trial, no
// rivals and a limit in seconds.
struct StagePlan {
  // Entries past the count stay 0, and 0 is also a real pool index, so readers must stop at the
  // count and not look for an end marker.
  std::array<std::int8_t, 6> cars{};
  std::int8_t count = 0;
  std::int16_t limit = 0;  // seconds; non-zero only for a time trial
};

// The number of arguments becomes the count: Race(3, 2, 1, 0) stores four cars and leaves two
// zeroed places. A seventh argument does not compile, because the array holds six.
template <class... I>
constexpr StagePlan Race(I... pool) {
  return {{static_cast<std::int8_t>(pool)...}, static_cast<std::int8_t>(sizeof...(I)), 0};
}
// With a count of 0 the loop in Start adds no rivals, and the limit alone describes the stage.
constexpr StagePlan Trial(int seconds) { return {{}, 0, static_cast<std::int16_t>(seconds)}; }

// Rows are stages 1 to 20, columns the maps by index: Istanbul, New York, Alberta, Nuuk,
// Sahara, Salvador.
constexpr std::array<std::array<StagePlan, kMapCount>, kStagesPerMap> kCareer{{
    {{Race(5, 4, 3, 2, 1, 0), Race(3, 2, 1, 0), Race(4, 3, 2, 1, 0), Race(7, 6, 5, 4, 3),
      Race(6, 5, 4, 3, 2), Race(3, 2, 1, 0)}},
    {{Race(6, 5, 4, 3, 2, 1), Race(5, 4, 3, 2, 1), Race(5, 4, 3, 2, 1), Race(9, 8, 7, 6, 5),
      Race(8, 7, 6, 5, 4), Race(4, 3, 2, 1)}},
    {{Race(7, 6, 5, 4, 3, 2), Race(6, 5, 4, 3, 2), Race(6, 5, 4, 3, 2), Race(11, 10, 9, 8, 7),
      Race(10, 9, 8, 7, 6), Race(6, 5, 4, 2, 3)}},
    {{Race(8, 7, 6, 5, 4, 3), Race(8, 7, 5, 4, 3), Race(8, 7, 6, 5, 4), Race(13, 12, 11, 10, 9),
      Race(14, 12, 11, 10, 9), Race(7, 6, 6, 4, 3)}},
    {{Trial(90), Trial(70), Trial(70), Trial(80), Trial(80), Trial(80)}},
    {{Race(9, 8, 7, 6, 5, 4), Race(9, 8, 7, 6, 5), Race(11, 10, 9, 8, 7, 6),
      Race(16, 15, 14, 13, 12), Race(16, 14, 13, 12, 10), Race(9, 8, 7, 6, 5)}},
    {{Race(10, 9, 8, 7, 6, 5), Race(10, 9, 8, 7, 6), Race(12, 11, 10, 9, 8, 7),
      Race(18, 17, 16, 15, 14), Race(17, 15, 14, 13, 12), Race(10, 9, 8, 7, 6)}},
    {{Race(11, 10, 9, 8, 7, 6), Race(11, 10, 9, 8, 7), Race(13, 12, 11, 10, 9, 8),
      Race(20, 19, 18, 17, 16), Race(18, 16, 15, 14, 13), Race(12, 11, 10, 9, 8)}},
    {{Race(12, 11, 10, 9, 8, 7), Race(13, 12, 11, 10, 9), Race(14, 13, 12, 11, 10, 9),
      Race(21, 20, 19, 18, 17), Race(24, 22, 20, 18, 15), Race(13, 12, 11, 10, 9)}},
    {{Trial(75), Trial(60), Trial(120), Trial(60), Trial(60), Trial(65)}},
    {{Race(19, 18, 17, 16, 15, 14), Race(14, 13, 11, 10, 9, 8), Race(15, 14, 13, 12, 11, 10),
      Race(27, 26, 24, 23, 22, 21), Race(30, 28, 27, 26, 25, 24), Race(17, 16, 15, 14, 13, 12)}},
    {{Race(21, 20, 19, 18, 17, 16), Race(15, 14, 13, 12, 11, 10), Race(17, 16, 15, 14, 13, 12),
      Race(28, 26, 24, 23, 21, 20), Race(31, 29, 27, 25, 23, 22), Race(20, 19, 18, 17, 16, 15)}},
    {{Race(23, 22, 21, 20, 19, 18), Race(16, 15, 14, 13, 12, 11), Race(19, 18, 17, 16, 15, 13),
      Race(29, 26, 25, 24, 23, 22), Race(32, 30, 29, 28, 27, 26), Race(23, 22, 21, 20, 19, 18)}},
    {{Race(25, 24, 23, 22, 21, 20), Race(17, 16, 15, 14, 13, 12), Race(19, 18, 17, 16, 15, 14),
      Race(30, 27, 25, 24, 22, 21), Race(33, 32, 31, 30, 29, 28), Race(24, 23, 21, 20, 18, 17)}},
    {{Trial(70), Trial(55), Trial(100), Trial(50), Trial(50), Trial(55)}},
    {{Race(34, 33, 32, 31, 30, 29), Race(30, 29, 28, 27, 26, 25), Race(38, 37, 36, 35, 34, 33),
      Race(34, 32, 31, 30, 28, 26), Race(34, 32, 31, 30, 29, 28), Race(30, 28, 26, 24, 22, 20)}},
    {{Race(36, 35, 34, 33, 32, 31), Race(36, 35, 34, 32, 30, 28), Race(40, 39, 38, 37, 36, 35),
      Race(35, 34, 33, 32, 31, 30), Race(36, 35, 34, 33, 32, 31), Race(30, 29, 28, 27, 26, 25)}},
    {{Race(40, 39, 38, 36, 34, 32), Race(40, 38, 36, 34, 32, 30), Race(42, 41, 40, 39, 38, 37),
      Race(37, 35, 34, 32, 31, 30), Race(37, 36, 35, 34, 33, 32), Race(31, 29, 27, 26, 24, 22)}},
    {{Race(43, 42, 41, 40, 39, 38), Race(46, 44, 42, 40, 38, 36), Race(44, 43, 42, 41, 40, 39),
      Race(37, 36, 35, 34, 33, 32), Race(38, 36, 35, 33, 32, 31), Race(32, 31, 30, 29, 28, 27)}},
    {{Race(45, 44, 43, 42, 41, 40), Race(48, 47, 45, 44, 39, 38), Race(46, 45, 44, 43, 42, 41),
      Race(40, 39, 38, 37, 36, 35), Race(40, 38, 37, 36, 35, 34), Race(35, 34, 33, 32, 31, 30)}},
}};

// The single rival of the duel stages 100, 101 and 102, by map index.
constexpr int kFirstDuelStage = 100;
// The row is the stage minus 100 and the column is the map: stage 101 on map 2 reads row 1, column
// 2, which is pool car 30.
constexpr std::array<std::array<std::int8_t, kMapCount>, 3> kDuelRival{{
    {{26, 24, 23, 30, 32, 28}},
    {{40, 25, 30, 31, 33, 29}},
    {{46, 34, 22, 37, 38, 36}},
}};

// These map indices must agree with the column order of the tables above.
constexpr int kAlberta = 2;
constexpr int kSahara = 4;
constexpr float kStageTimeDelay = 7.f;

// Must name the same stages as the Trial rows of the career table. A Trial row left out here would
// have neither rivals nor a countdown, and a Race row listed here would start with a limit of 0
// and be over at the first check.
bool IsTrialStage(int stage) { return stage == 5 || stage == 10 || stage == 15; }

// The source is enabled before Play, so one that is switched off in the scene is turned on first.
// An object without a source stays silent.
void PlaySound(GameObject& o) {
  if (auto* audio = o.GetComponent<AudioSource>()) {
    audio->SetEnabled(true);
    audio->Play();
  }
}

// Halves go to the even neighbour (the default rounding mode); "+ 0" turns -0 into 0.
std::string WholeSeconds(float seconds) {
  // The largest float prints as 39 digits, so the sign and the terminator fit as well.
  char text[64];
  // For example, 2.5 gives "2", 3.5 gives "4" and -0.3 gives "0".
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::nearbyint(seconds) + 0.f));
  return text;
}

}  // namespace

// Start and CloseUI pass the name "StageTime" as a string to Invoke and CancelInvoke, so a rename
// has to change all three places together.
void LevelController::Bind(Binder<LevelController>& b) {
  b.Field("Cars", &LevelController::Cars)
      .Field("AiCars", &LevelController::AiCars)
      .Field("spawnPoints", &LevelController::spawnPoints)
      .Field("stage", &LevelController::stage)
      .Field("currentmap", &LevelController::currentmap)
      .Field("currentLevel", &LevelController::currentLevel)
      .Field("rtimeBool", &LevelController::rtimeBool)
      .Field("rtime", &LevelController::rtime)
      .Field("rtimeObj", &LevelController::rtimeObj)
      .Field("rtimeText", &LevelController::rtimeText)
      .Field("lapText", &LevelController::lapText)
      .Field("lapObj", &LevelController::lapObj)
      .Field("maxlap", &LevelController::maxlap)
      .Field("gc", &LevelController::gc)
      .Field("police", &LevelController::police)
      .Method("StageTime", &LevelController::StageTime)
      .Method("LapUpgrade", &LevelController::LapUpgrade)
      .Method("CloseUI", &LevelController::CloseUI)
      .Method("CarGenerator", &LevelController::CarGenerator);
}

void LevelController::Start() {
  Engine& e = engine();
  // Held as a plain Component, so Update has to cast it back to RaceFlow before it can end the
  // race. It is null when this object has no race flow.
  gc = dynamic_cast<Component*>(gameObject().GetComponent<RaceFlow>());
  stage = e.store().Get(keys::stage);
  currentmap = e.store().Get(keys::currentmap);
  currentLevel = e.store().Get(keys::currentLevel);
  if (GameObject* music = e.FindWithTag(tags::MenuMusic)) e.Destroy(*music);

  // The map number becomes a table column below, so all table reads stay inside this check. When
  // the lookup finds no map, there are no rivals, no limit and no event, and control goes straight
  // to CarGenerator.
  if (const MapInfo* map = FindMap(currentmap)) {
    if (currentmap == kAlberta) {
      // Stages 1 to 5 run one lap and later ones two, which includes the duels from 100 up. On the
      // other maps maxlap is left alone, and RaceClock::Crossings treats a value below 1 as one
      // lap.
      maxlap = stage <= 5 ? 1 : 2;
      if (lapObj) {
        lapObj->SetActive(true);
        if (lapText) lapText->text = "Lap : 1 / " + std::to_string(maxlap);
      }
    }
    const auto column = static_cast<std::size_t>(currentmap);
    // Tested ahead of the duel and career ranges, so the versus stage takes this branch whatever
    // its number is.
    if (stage == kVersusStage) {
      // In 64 bits: a stored level near the int limit must not overflow the sum.
      const std::int64_t level = currentLevel;
      // The rival follows the player's level up to 30: level 12 with a draw of 4 races pool car
      // 16. From level 31 the draw no longer depends on the level.
      AddRival(level > 30 ? e.random().Range(25, 40) : level + e.random().Range(0, 10));
      // The second rival is drawn from the level even above 30, and AddRival limits the result to
      // the pool.
      if (currentmap == kSahara) AddRival(level + e.random().Range(0, 10));
    } else if (stage >= kFirstDuelStage &&
               stage < kFirstDuelStage + static_cast<int>(kDuelRival.size())) {
      AddRival(kDuelRival[static_cast<std::size_t>(stage - kFirstDuelStage)][column]);
    } else if (stage >= 1 && stage <= kStagesPerMap) {
      // Stages count from 1 and rows from 0: stage 6 on map 4 reads row 5, column 4, and races
      // cars 16, 14, 13, 12 and 10 in that grid order.
      const StagePlan& plan = kCareer[static_cast<std::size_t>(stage - 1)][column];
      for (int i = 0; i < plan.count; ++i) AddRival(plan.cars[static_cast<std::size_t>(i)]);
      if (IsTrialStage(stage)) {
        // Only the amount is set here: stage 5 on map 0 holds 90 seconds, and Update leaves it
        // untouched until StageTime raises the flag.
        rtime = static_cast<float>(plan.limit);
        Invoke("StageTime", kStageTimeDelay);
        PlaySound(gameObject());
      }
    }
    // Stage 1 is not a trial, so this never starts the sound a second time.
    if (currentmap == kSahara && stage == 1) PlaySound(gameObject());
    if ((currentmap == 0 || currentmap == 1) && stage > 1 && police) police->SetActive(true);
    if (auto* analytics = e.Service<Analytics>())
      analytics->DesignEvent(map->race_event, static_cast<float>(stage));
  }
  // Runs after every branch, since it places whatever the roster holds by now.
  CarGenerator();
}

// The index arrives in 64 bits and is clamped before it is narrowed, so a huge level still ends up
// at the last pool car.
void LevelController::AddRival(std::int64_t poolIndex) {
  // A roster that names a car past the end of the scene's pool races the last pool car,
  // so the field keeps its size; an empty pool or a missing template races nobody.
  if (Cars.empty()) return;
  // With a pool of 40, index 46 becomes 39 and a negative index becomes 0.
  const std::int64_t last = static_cast<std::int64_t>(Cars.size()) - 1;
  const Ref<GameObject>& car =
      Cars[static_cast<std::size_t>(std::clamp<std::int64_t>(poolIndex, 0, last))];
  // A skipped template leaves no gap: the rivals after it move up one place on the grid.
  if (car) AiCars.push_back(car);
}

// Pairs roster entry i with spawn point i and moves the referenced cars themselves.
void LevelController::CarGenerator() {
  // A grid shorter than the roster leaves the extra entries where their templates stand.
  const std::size_t placed = std::min(AiCars.size(), spawnPoints.size());
  for (std::size_t i = 0; i < placed; ++i) {
    const GameObject* spawn = spawnPoints[i].get();
    // A missing spawn point or car skips this pair only; later cars keep their own places.
    if (spawn == nullptr || !AiCars[i]) continue;
    AiCars[i]->transform().SetPosition(spawn->transform().Position());
    AiCars[i]->transform().SetRotation(spawn->transform().Rotation());
  }
}

// Time is subtracted every frame, but the text and the end of the limit are handled on every third
// frame, so the race can end up to two frames after zero.
void LevelController::Update() {
  if (!rtimeBool) return;
  rtime -= engine().time().deltaTime();
  if (engine().time().frameCount() % 3 != 0) return;
  if (rtimeText) rtimeText->text = WholeSeconds(rtime);
  if (rtime > 0.f) return;
  if (auto* flow = dynamic_cast<RaceFlow*>(gc.get())) flow->GameOver();
  if (lapObj) lapObj->SetActive(false);
  if (rtimeObj) rtimeObj->SetActive(false);
  // Clearing the flag keeps GameOver from being called again on a later frame.
  rtimeBool = false;
}

void LevelController::StageTime() {
  if (rtimeObj) rtimeObj->SetActive(true);
  rtimeBool = true;
}

// Shows the lap it is given, without counting or checking it against maxlap.
void LevelController::LapUpgrade(int i) {
  if (lapText) lapText->text = "Lap : " + std::to_string(i) + " / " + std::to_string(maxlap);
}

void LevelController::CloseUI() {
  // A race that ended before the limit began must not start it afterwards.
  CancelInvoke("StageTime");
  // Stops a limit that is already running, so Update cannot call GameOver after the race has
  // ended.
  rtimeBool = false;
  if (lapObj) lapObj->SetActive(false);
  if (rtimeObj) rtimeObj->SetActive(false);
  if (rtimeText) rtimeText->SetEnabled(false);
}

}  // namespace tdk
