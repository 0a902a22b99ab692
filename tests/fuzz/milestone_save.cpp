// The milestone save loader over any bytes, in the menu's milestone panel as the game builds
// it: no crash, every record keeps the level of its position, and the claims it loaded come
// back unchanged through a save and a second start of the menu.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/milestone_panel.h"
#include "economy/LevelRewardsController.h"
#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

struct Loaded {
  int level, reward, takeReward;
  bool operator==(const Loaded&) const = default;
};

// Starts the menu over the folder and returns the catalogue as the save file left it.
std::vector<Loaded> StartMenu(tdk::PlayerStore& store, bool save) {
  tdk::Log log;
  log.SetEcho(false);
  tdk::DataFolder files(tdk::fuzz::Folder(), log);
  tdk::SceneRegistry scenes;
  scenes.Add("MENU", [](tdk::Scene& s) {
    tdk::GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(tdk::GameObject::kUiLayer);
    canvas.AddComponent<tdk::ui::Canvas>();
    tdk::BuildMilestonePanel(canvas);
  });
  tdk::Engine engine(log, std::move(scenes), tdk::EngineServices{&store, nullptr, &files, nullptr});
  // The load takes effect at the end of the first frame; the controller starts, and reads
  // the save, in the second.
  engine.LoadScene("MENU");
  engine.Frame(1.f / 30.f);
  engine.Frame(1.f / 30.f);
  auto& controller =
      *engine.FindByPath("Canvas/Milestones")->GetComponent<tdk::LevelRewardsController>();
  std::vector<Loaded> out;
  for (std::size_t p = 0; p < controller.lri.size(); ++p) {
    const tdk::LevelRewardInfo& r = controller.lri[p];
    if (r.level != static_cast<int>(p) + 1) std::abort();
    out.push_back({r.level, r.reward, r.takeReward});
  }
  if (save) controller.SaveGame();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tdk::Log quiet;
  static const std::unique_ptr<tdk::PlayerStore> store = [] {
    quiet.SetEcho(false);
    auto s = tdk::PlayerStore::Open(tdk::fuzz::Folder() / "store" / tdk::kPlayerStoreFile, quiet);
    s->Set(tdk::keys::currentLevel, 20);
    return s;
  }();
  tdk::fuzz::Plant("TorqueDukeLRData.json",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<Loaded> first = StartMenu(*store, true);
  if (StartMenu(*store, false) != first) std::abort();
  tdk::fuzz::RemoveKeptCopies();
  return 0;
}
