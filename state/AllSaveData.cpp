#include "state/AllSaveData.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/data_folder.h"
#include "platform/engine/joint_save.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace tdk {

namespace {

// A whole number that fits an int; nullopt for anything else.
std::optional<int> IntMember(const Json& entry, const char* name) {
  const auto it = entry.find(name);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

// The game writes one entry per catalogue car, a few dozen; a list far longer is no save of
// ours, and is refused before its entries cost any time.
constexpr std::size_t kMaxCarEntries = 1000;

// The name as the log shows it.
const std::string kFile(AllSaveData::kFileName.substr(1));

}  // namespace

void AllSaveData::Bind(RecordBinder<AllSaveData>& b) {
  b.Field("carDatas", &AllSaveData::carDatas);
}

bool AllSaveData::SaveGame(std::vector<garageInfo>& cars, PlayerStore& store,
                           const DataFolder& files, Log& log, PlayerStore::Change with) {
  carDatas.clear();
  for (garageInfo& car : cars) carDatas.push_back(car.GetSaveData());
  Json list = Json::array();
  for (const CarData& saved : carDatas)
    list.push_back(Json{{"carNumber", saved.carNumber}, {"buyCar", saved.buyCar}});
  Json root = Json::object();
  root["carDatas"] = std::move(list);
  if (!JointSave(store, files, kFileName, PrettyJson(root), std::move(with), log)) {
    log.Error("SaveGame failed: " + kFile + " keeps its earlier content");
    return false;
  }
  log.Info("SaveGame");
  return true;
}

void AllSaveData::LoadGame(std::vector<garageInfo>& cars, const DataFolder& files, Log& log) {
  if (!files.Exists(kFileName)) return;
  const std::optional<std::string> text = files.Read(kFileName);
  const std::optional<Json> root = text ? ParseJson(*text) : std::nullopt;
  if (!root || !root->is_object() || !root->contains("carDatas") ||
      !(*root)["carDatas"].is_array()) {
    log.Warning(kFile + " is unreadable or holds no carDatas list; ignored");
    // The next save would write over it without the cars it may still hold.
    files.MoveAside(kFileName);
    return;
  }
  if ((*root)["carDatas"].size() > kMaxCarEntries) {
    log.Warning(kFile + " lists " + std::to_string((*root)["carDatas"].size()) +
                " cars, more than any garage holds; ignored");
    files.MoveAside(kFileName);
    return;
  }

  // The file is ours and lists each number once; a damaged one may repeat a number, and an
  // entry that owns the car wins so that a bought car is never lost.
  std::vector<CarData> entries;
  for (const Json& entry : (*root)["carDatas"]) {
    const std::optional<int> number =
        entry.is_object() ? IntMember(entry, "carNumber") : std::nullopt;
    const std::optional<int> owned = entry.is_object() ? IntMember(entry, "buyCar") : std::nullopt;
    if (!number || !owned) {
      log.Warning(kFile + " has an entry that is not a car; skipped");
      continue;
    }
    CarData* earlier = nullptr;
    for (CarData& e : entries)
      if (e.carNumber == *number) earlier = &e;
    if (earlier == nullptr) {
      entries.push_back({*number, *owned});
      continue;
    }
    log.Warning(kFile + " lists car number " + std::to_string(*number) +
                " more than once; an owned entry wins");
    if (*owned != 0) earlier->buyCar = *owned;
  }
  carDatas = entries;

  for (const CarData& saved : carDatas) {
    bool matched = false;
    for (garageInfo& car : cars) {
      if (car.carNumber != saved.carNumber) continue;
      car.LoadSaveData(saved);
      log.Info("LoadGame");
      matched = true;
    }
    if (!matched)
      log.Warning(kFile + " names car number " + std::to_string(saved.carNumber) +
                  ", which no catalogue car carries; ignored");
  }
}

}  // namespace tdk
