#pragma once
// The boot scene: a title, a moment's wait, then the character screen on the first run or
// the main menu afterwards, loaded in the background.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class loading : public Behaviour<loading> {
 public:
  static constexpr std::string_view kTypeName = "loading";
  static void Bind(Binder<loading>& b);

  std::vector<Ref<GameObject>> ldn;       ///< position 0: the loading indicator
  Ref<GameObject> tts;                    ///< hidden when loading begins
  int first = 0;                          ///< copy of the stored `first`
  std::vector<Ref<GameObject>> titleObj;  ///< one of them is shown

  /// Seconds the title stays, drawn between these (both included).
  static constexpr float kWaitMin = 1.f;
  static constexpr float kWaitMax = 5.f;

  void Awake() override;
  void Start() override;
  /// Starts loading the next scene.
  void PlayGame();

 private:
  Routine Boot();
};

}  // namespace tdk
