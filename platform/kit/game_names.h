#pragma once

#include <string>

namespace tdk {
class Engine;
}

namespace tdk::kit {

/// The game's own names that the kit and the front end find its objects and settings by: the
/// game registers one as an engine service. The kit and the front end name nothing of the game
/// themselves; without a record every name is empty.
struct GameNames {
  std::string playerCarTag;    ///< the player's car (the spawner tags it so)
  std::string gasPedalTag;     ///< the on-screen gas pedal, a TouchButton
  std::string handbrakeTag;    ///< the on-screen handbrake pedal, a TouchButton
  std::string markerTag;       ///< a car's navigation markers, hidden on the player's car
  std::string cameraRigTag;    ///< the race's camera rig (a ChaseCamera), also the world's view
  std::string routeContainer;  ///< name of the object whose children are the route's waypoints
  std::string pauseButton;     ///< path of the button that pauses the race
  std::string resumeButton;    ///< path of the pause menu's button that resumes the race
  std::string schemeKey;       ///< store key of the in-race control scheme (0 to 3)
  std::string landscapeKey;    ///< store key of the race's orientation (not 0: landscape)
  std::string plateChild;      ///< name of a car's child that carries its plate's text
  std::string musicLevel;      ///< the mixer level of the music, dB
  std::string effectsLevel;    ///< the mixer level of the sound effects, dB
};

/// The engine's GameNames service, or an empty record when none was registered.
const GameNames& NamesOf(const Engine& engine);

}  // namespace tdk::kit
