#pragma once
// The garage save file: which cars the player owns, by car number, in the data folder. Its
// owners (the garage and SaveMaster) hold one of these and save and load through it.

#include <string_view>
#include <vector>

#include "platform/engine/player_store.h"
#include "platform/engine/reflection.h"
#include "state/CarData.h"
#include "state/garageInfo.h"

namespace tdk {

class DataFolder;
class Log;

struct AllSaveData {
  std::vector<CarData> carDatas;  ///< one entry per catalogue record, in catalogue order

  /// The file's name as the game gives it, appended to the data folder.
  static constexpr std::string_view kFileName = "/TorqueDukeData.json";

  static void Bind(RecordBinder<AllSaveData>& b);

  /// Writes the ownership of every record of `cars` to the file, as one with the store
  /// values of `with` (a purchase's dollars), and logs "SaveGame". False (and logged) when
  /// it could not be saved; the old content and the old values then stand.
  bool SaveGame(std::vector<garageInfo>& cars, PlayerStore& store, const DataFolder& files,
                Log& log, PlayerStore::Change with = {});
  /// Applies the file's ownership to the records of `cars` with the same car number. No file
  /// is no error; a file that is unreadable, not JSON or has no `carDatas` is moved aside
  /// (kept for the player, logged) and ignored, and so is each entry that is not a car or
  /// names no catalogue car.
  void LoadGame(std::vector<garageInfo>& cars, const DataFolder& files, Log& log);
};

}  // namespace tdk
