#pragma once
// The garage save file: which cars the player owns, by car number, in the data folder. Its
// owners (the garage and SaveMaster) hold one of these and save and load through it.

#include <string_view>
#include <vector>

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

  /// Writes the ownership of every record of `cars` to the file and logs "SaveGame". False
  /// (and logged) when the file could not be written; the old content then stands.
  bool SaveGame(std::vector<garageInfo>& cars, const DataFolder& files, Log& log);
  /// Applies the file's ownership to the records of `cars` with the same car number. No file
  /// is no error; a file that is unreadable, not JSON or has no `carDatas` is ignored with a
  /// log line, and so is each entry that is not a car or names no catalogue car.
  void LoadGame(std::vector<garageInfo>& cars, const DataFolder& files, Log& log);
};

}  // namespace tdk
