/*
 * Gathers the game's tags, paths, store keys and mixer levels in one record, so the kit finds them
 * through a service. Each is taken from its own constant, so a changed value there carries over
 * here.
 */
#include "content/game_names.h"

#include <string>

#include "menu/AudioManager.h"
#include "platform/kit/game_names.h"
#include "state/keys.h"
#include "state/tags.h"

namespace tdk {

void RegisterGameNames(Engine& engine) {
  // One record for every engine of the process: nothing writes to it.
  static kit::GameNames names{
      .playerCarTag = std::string(tags::PlayerCar),
      .gasPedalTag = std::string(tags::gasClick),
      .handbrakeTag = std::string(tags::handbrake),
      .markerTag = std::string(tags::BlipperCar),
      .cameraRigTag = std::string(tags::VHKCam),
      .routeContainer = std::string(paths::waypoints),
      .pauseButton = std::string(paths::pause),
      .resumeButton = std::string(paths::pauseContinue),
      .schemeKey = std::string(keys::chosecontrol.name),
      .landscapeKey = std::string(keys::landscapemode.name),
      .plateChild = std::string(paths::plate),
      .musicLevel = std::string(AudioManager::kMusicLevel),
      .effectsLevel = std::string(AudioManager::kSfxLevel),
  };
  // The engine gets a pointer, which stays valid after this call because the record is static.
  engine.SetService<kit::GameNames>(&names);
}

}  // namespace tdk
