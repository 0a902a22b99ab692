#pragma once
// The garage save file for any scene: save and load of its own catalogue list, for a scene
// to bind to its controls.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "state/AllSaveData.h"
#include "state/garageInfo.h"

namespace tdk {

class SaveMaster : public Behaviour<SaveMaster> {
 public:
  static constexpr std::string_view kTypeName = "SaveMaster";
  static void Bind(Binder<SaveMaster>& b);

  AllSaveData allSaveData;          ///< reused for every save
  std::vector<garageInfo> carInfo;  ///< the catalogue, in catalogue order

  /// Writes the ownership of `carInfo` to the save file.
  void SaveGame();
  /// Restores the ownership of `carInfo` from the save file.
  void LoadGame();
};

}  // namespace tdk
