#include "content/game_names.h"

#include <string>

#include "menu/AudioManager.h"
#include "platform/kit/game_names.h"
#include "state/keys.h"

namespace tdk {

void RegisterGameNames(Engine& engine) {
  // One record for every engine of the process: nothing writes to it.
  static kit::GameNames names{
      .playerCarTag = "PlayerCar",
      .gasPedalTag = "gasClick",
      .handbrakeTag = "handbrake",
      .markerTag = "BlipperCar",
      .cameraRigTag = "VHKCam",
      .routeContainer = "Waypoints Container",
      .pauseButton = "Canvas/Pause",
      .resumeButton = "Canvas/PauseMenu/Continue",
      .schemeKey = std::string(keys::chosecontrol.name),
      .landscapeKey = std::string(keys::landscapemode.name),
      .plateChild = "Plate",
      .musicLevel = std::string(AudioManager::kMusicLevel),
      .effectsLevel = std::string(AudioManager::kSfxLevel),
  };
  engine.SetService<kit::GameNames>(&names);
}

}  // namespace tdk
