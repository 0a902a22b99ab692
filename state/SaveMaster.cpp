/*
 * Hands the component's own car list and the engine's services to AllSaveData, which does the file
 * work.
 */
#include "state/SaveMaster.h"

#include "platform/engine/engine.h"

namespace tdk {

void SaveMaster::Bind(Binder<SaveMaster>& b) {
  b.Field("allSaveData", &SaveMaster::allSaveData)
      .Field("carInfo", &SaveMaster::carInfo)
      .Method("SaveGame", &SaveMaster::SaveGame)
      .Method("LoadGame", &SaveMaster::LoadGame);
}

void SaveMaster::SaveGame() {
  // No store change is passed, so only car ownership is saved here.
  allSaveData.SaveGame(carInfo, engine().store(), engine().files(), engine().log());
}

void SaveMaster::LoadGame() { allSaveData.LoadGame(carInfo, engine().files(), engine().log()); }

}  // namespace tdk
