#pragma once
// The boot scene: a title, a moment's wait, then the character screen on the first run or
// the main menu afterwards, loaded in the background. A bar shows how far loading has come:
// the engine's preloads (pictures the front end readies for the menu), then the scene itself.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class loading : public Behaviour<loading> {
 public:
  static constexpr std::string_view kTypeName = "loading";
  static void Bind(Binder<loading>& b);

  std::vector<Ref<GameObject>> ldn;       ///< position 0: the loading indicator
  Ref<GameObject> tts;                    ///< hidden when loading begins
  int first = 0;                          ///< copy of the stored `first`
  std::vector<Ref<GameObject>> titleObj;  ///< one of them is shown
  Ref<ui::Image> bar;                     ///< filled as far as loading has come
  float progress = 0.f;                   ///< 0 to 1, how far loading has come

  /// Seconds the title stays, drawn between these (both included).
  static constexpr float kWaitMin = 1.f;
  static constexpr float kWaitMax = 5.f;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Starts loading the next scene.
  void PlayGame();

 private:
  Routine Boot();

  std::shared_ptr<SceneLoad> load_;
};

}  // namespace tdk
