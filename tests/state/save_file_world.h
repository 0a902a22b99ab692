#pragma once
// A scene with a SaveMaster over the game's catalogue and two buttons bound to its save and
// load, as a scene would bind them; the save file lives in the test's data folder.

#include <optional>
#include <string>
#include <vector>

#include "content/assembly.h"
#include "content/car_catalogue.h"
#include "platform/engine/json.h"
#include "state/AllSaveData.h"
#include "state/SaveMaster.h"
#include "tests/support/headless_world.h"

namespace tdk::test {

class SaveFileWorld : public HeadlessWorld {
 protected:
  SaveFileWorld() : HeadlessWorld("save") {
    Codec<std::vector<garageInfo>>::FromValue(CarCatalogue(log), catalogue);
    scenes.Add("SAVES", [](Scene& s) {
      GameObject& holder = s.CreateObject("Saves");
      auto& saves = holder.AddComponent<SaveMaster>();
      Assign(saves, "carInfo", CarCatalogue(s.GetEngine().log()));
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<ui::Canvas>();
      UiButton(canvas, "Save", {0.f, 0.f}, saves, "SaveGame");
      UiButton(canvas, "Load", {0.f, -100.f}, saves, "LoadGame");
    });
  }

  std::vector<garageInfo>& Cars() { return Get<SaveMaster>("Saves").carInfo; }
  std::filesystem::path SavePath() const { return dir / "TorqueDukeData.json"; }
  void WriteSave(const std::string& text) const {
    ASSERT_TRUE(files.Write(AllSaveData::kFileName, text));
  }
  std::optional<std::string> SaveText() const { return files.Read(AllSaveData::kFileName); }

  std::vector<garageInfo> catalogue;  // as authored
};

}  // namespace tdk::test
