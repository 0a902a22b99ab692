/*
 * Keeps the claims of the level milestones in a JSON file and pays their rewards into the stored
 * dollars. The catalogue lri is the working state: LoadGame lays the file's records over it, and
 * Save rebuilds allRewardData from it and writes that out. Buttons, texts and milestones are
 * matched by position, so entry p stands for level p + 1. AddTexts fills the lists that
 * InfoUpgrade writes into, so it comes first, and RewardClick judges by the currentLevel that
 * AddTexts or UnlemUpgrade last read.
 */
#include "economy/LevelRewardsController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/joint_save.h"
#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"
#include "state/tags.h"

namespace tdk {

namespace {

// Gives null past the end as well as for an empty reference, so a list shorter than the catalogue
// costs the caller a single check.
template <class T>
T* At(const std::vector<Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void Put(const std::vector<Ref<ui::Text>>& texts, std::size_t i, std::string text) {
  if (ui::Text* t = At(texts, i)) t->text = std::move(text);
}

void Disable(GameObject* button) {
  if (button == nullptr) return;
  if (auto* control = button->GetComponent<ui::Button>()) control->interactable = false;
}

// The game writes one record per milestone of its catalogue, a few dozen; a list far longer
// is no save of ours, and is refused before its records cost any time.
constexpr std::size_t kMaxSavedRecords = 1000;

// The save file's name as the log names it.
std::string FileName() { return std::string(LevelRewardsController::kSaveFile.substr(1)); }

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  // The separator goes in front of each name but the first: "level" and "reward" give "level,
  // reward".
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

void LevelRewardsController::Bind(Binder<LevelRewardsController>& b) {
  b.Field("rewbtnParent", &LevelRewardsController::rewbtnParent)
      .Field("rewbtn", &LevelRewardsController::rewbtn)
      .Field("currentLevel", &LevelRewardsController::currentLevel)
      .Field("levelText", &LevelRewardsController::levelText)
      .Field("rewardText", &LevelRewardsController::rewardText)
      .Field("classNAMEText", &LevelRewardsController::classNAMEText)
      .Field("lri", &LevelRewardsController::lri)
      .Field("allRewardData", &LevelRewardsController::allRewardData)
      .Field("dollar", &LevelRewardsController::dollar)
      .Field("rewclick", &LevelRewardsController::rewclick)
      .Field("unlem", &LevelRewardsController::unlem)
      .Method("UnlemUpgrade", &LevelRewardsController::UnlemUpgrade)
      .Method("AddTexts", &LevelRewardsController::AddTexts)
      .Method("InfoUpgrade", &LevelRewardsController::InfoUpgrade)
      .Method("RewardClick", &LevelRewardsController::RewardClick)
      .Method("ClearData", &LevelRewardsController::ClearData)
      .Method("LoadGame", &LevelRewardsController::LoadGame)
      .Method("SaveGame", &LevelRewardsController::SaveGame);
}

void LevelRewardsController::Start() { UnlemUpgrade(); }

void LevelRewardsController::UnlemUpgrade() {
  // The claims come from the file first, because the marker is decided by takeReward.
  LoadGame();
  currentLevel = engine().store().Get(keys::currentLevel);
  // A level of 0 or below has no milestone, and the marker keeps its present state. The check also
  // keeps a negative level from turning into a huge unsigned number below.
  if (currentLevel <= 0) return;
  // The milestone of the current level decides, the last one past the catalogue's end.
  const std::size_t last = std::min(static_cast<std::size_t>(currentLevel), lri.size());
  // Zero here means an empty catalogue. With 30 milestones, level 12 looks at lri[11] and level 40
  // at lri[29].
  if (last == 0) return;
  if (GameObject* marker = unlem.get()) marker->SetActive(lri[last - 1].takeReward == 0);
}

void LevelRewardsController::AddTexts() {
  // A second pass would append the same buttons and texts again.
  if (rewclick) return;
  currentLevel = engine().store().Get(keys::currentLevel);
  if (GameObject* parent = rewbtnParent.get()) {
    for (const auto& child : parent->Children()) rewbtn.emplace_back(child.get());
  }
  for (const Ref<GameObject>& button : rewbtn) {
    if (!button) continue;
    for (const auto& child : button->Children()) {
      auto* text = child->GetComponent<ui::Text>();
      if (text == nullptr) continue;
      // Texts are appended in button order, so position p holds milestone p's text as long as
      // every button carries one of each tag.
      if (child->CompareTag(tags::LRlevel)) levelText.emplace_back(text);
      if (child->CompareTag(tags::LRreward)) rewardText.emplace_back(text);
      if (child->CompareTag(tags::LRclassNAME)) classNAMEText.emplace_back(text);
    }
  }
  rewclick = true;
}

void LevelRewardsController::InfoUpgrade() {
  for (std::size_t p = 0; p < lri.size(); ++p) {
    const LevelRewardInfo& record = lri[p];
    Put(levelText, p, std::to_string(record.level));
    Put(rewardText, p, ThousandsText(record.reward));
    Put(classNAMEText, p, record.classNAME);
    GameObject* button = At(rewbtn, p);
    // Position p is level p + 1, so p < currentLevel means reached: at level 3 the buttons 0, 1
    // and 2 can open. The signed 64-bit compare keeps a negative currentLevel from counting as a
    // huge one.
    if (record.takeReward == 1) {
      Disable(button);
    } else if (button != nullptr && static_cast<std::int64_t>(p) < currentLevel) {
      if (auto* image = button->GetComponent<ui::Image>()) image->color = kOpen;
    }
  }
}

void LevelRewardsController::RewardClick() {
  const GameObject* pressed = engine().ui().CurrentSelected();
  // The button's name is its level, so "3" claims lri[2]; no selection, or a name that is no
  // number, gives 0, which the range check below turns away.
  const int k = pressed != nullptr ? ParseWholeNumber(pressed->Name()).value_or(0) : 0;
  PlayerStore& store = engine().store();
  dollar = store.Get(keys::dollar);
  if (k < 1 || currentLevel < k || static_cast<std::size_t>(k) > lri.size()) return;
  LevelRewardInfo& record = lri[static_cast<std::size_t>(k) - 1];
  // A claimed button is unusable, but the driver or a key can still press it.
  if (record.takeReward == 1) return;
  // Set before saving because Save copies the claims out of lri; a failed save puts it back to 0.
  record.takeReward = 1;
  // Added in 64 bits so that a balance near the int limit stops there: 2147483000 + 1000 becomes
  // 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(dollar) + record.reward;
  const int paid = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
  // The claim and the money are saved as one: no crash leaves a claim unpaid or a reward
  // that can be claimed again.
  if (!Save(false, PlayerStore::Change().Set(keys::dollar, paid))) {
    record.takeReward = 0;
    engine().log().Error("Milestone " + std::to_string(k) + " not claimed: the save failed");
    return;
  }
  Disable(At(rewbtn, static_cast<std::size_t>(k) - 1));
  dollar = paid;
  // Loads the file just written, and hides the marker if this was the current level's milestone.
  UnlemUpgrade();
}

void LevelRewardsController::ClearData() { Save(true); }

void LevelRewardsController::SaveGame() { Save(false); }

// Rebuilds the save holder from lri, then hands the file's text and the store changes to JointSave
// in one call. RewardClick relies on the result to know whether its claim stands.
bool LevelRewardsController::Save(bool clearClaims, PlayerStore::Change with) {
  allRewardData.levelRewardDatas.clear();
  for (LevelRewardInfo& record : lri) {
    if (clearClaims) record.takeReward = 0;
    allRewardData.levelRewardDatas.push_back(record.GetSaveData());
  }
  return JointSave(engine().store(), engine().files(), kSaveFile,
                   PrettyJson(allRewardData.ToJson()), std::move(with), engine().log());
}

// Without a file the catalogue stands as it is. Otherwise the file is either refused whole or
// gathered into allRewardData, one record per level, and applied to lri at the end.
void LevelRewardsController::LoadGame() {
  const DataFolder& files = engine().files();
  if (!files.Exists(kSaveFile)) return;
  Log& log = engine().log();
  const std::optional<std::string> text = files.Read(kSaveFile);
  // A file that can't be read and one that does not parse both end as an empty json.
  const std::optional<Json> json = text ? ParseJson(*text) : std::nullopt;
  // A file ignored whole is kept aside: the next save would write over the claims it may
  // still hold.
  if (!json) {
    log.Warning(FileName() + " does not parse; ignored");
    files.MoveAside(kSaveFile);
    return;
  }
  const auto list = json->is_object() ? json->find("levelRewardDatas") : json->end();
  if (!json->is_object() || list == json->end() || !list->is_array()) {
    log.Warning(FileName() + " holds no list of milestones; ignored");
    files.MoveAside(kSaveFile);
    return;
  }
  if (list->size() > kMaxSavedRecords) {
    log.Warning(FileName() + " lists " + std::to_string(list->size()) +
                " milestones, more than the game has; ignored");
    files.MoveAside(kSaveFile);
    return;
  }
  // Each saved record starts from the catalogue's values, so a missing or damaged member
  // keeps what the catalogue says; a level listed twice keeps a claim either one records.
  allRewardData.levelRewardDatas.clear();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& saved = (*list)[i];
    // The record's level decides which milestone it speaks for.
    LevelRewardData probe;
    std::vector<std::string> problems;
    probe.Read(saved, problems);
    const std::string where = FileName() + " record " + std::to_string(i + 1);
    // Requiring a level above 0 keeps a record without a usable level from matching.
    const auto known = std::find_if(lri.begin(), lri.end(), [&](const LevelRewardInfo& r) {
      return probe.level > 0 && r.level == probe.level;
    });
    if (known == lri.end()) {
      log.Warning(where + " names no milestone of the catalogue; ignored");
      continue;
    }
    auto earlier =
        std::find_if(allRewardData.levelRewardDatas.begin(), allRewardData.levelRewardDatas.end(),
                     [&](const LevelRewardData& d) { return d.level == probe.level; });
    LevelRewardData d =
        earlier != allRewardData.levelRewardDatas.end() ? *earlier : known->Values();
    // The probe's findings are dropped because this second read of the same record reports its
    // own.
    problems.clear();
    d.Read(saved, problems);
    if (!problems.empty()) log.Warning(where + ": " + Joined(problems) + " did not fit; repaired");
    if (earlier == allRewardData.levelRewardDatas.end()) {
      allRewardData.levelRewardDatas.push_back(d);
      continue;
    }
    log.Warning(where + " lists level " + std::to_string(d.level) + " again");
    // A claim of 1 recorded earlier outlasts a 0 in the later record, while the other values are
    // those of the later read.
    d.takeReward = std::max(d.takeReward, earlier->takeReward);
    *earlier = d;
  }
  // Matching is by level and not by position, so the file may list the milestones in any order, or
  // only some of them.
  for (const LevelRewardData& saved : allRewardData.levelRewardDatas) {
    for (LevelRewardInfo& record : lri) {
      if (record.level == saved.level) record.LoadSaveData(saved);
    }
  }
}

}  // namespace tdk
