#pragma once
// Every tag the game's objects carry and every object path its code looks up, each spelt
// once. The values are what the scenes set and the driver's scripts name, odd spellings
// included: change one and every reader changes with it, never only some.

#include <array>
#include <string_view>

namespace tdk {

namespace tags {

// Cars and what follows them.
inline constexpr std::string_view PlayerCar{"PlayerCar"};
inline constexpr std::string_view Car{"Car"};  ///< a rival once released from the grid
inline constexpr std::string_view AICars{"AICars"};
inline constexpr std::string_view BlipperCar{"BlipperCar"};
inline constexpr std::string_view PlayerCarPosition{"PlayerCarPosition"};
inline constexpr std::string_view leaderboard{"leaderboard"};
inline constexpr std::string_view LbFin{"LbFin"};
inline constexpr std::string_view GameController{"GameController"};

// Cameras.
inline constexpr std::string_view MainCamera{"MainCamera"};
inline constexpr std::string_view VHKCam{"VHKCam"};

// The on-screen pedal and handbrake.
inline constexpr std::string_view gasClick{"gasClick"};
inline constexpr std::string_view handbrake{"handbrake"};

// Volumes and props on the track.
inline constexpr std::string_view Checkpoint{"Checkpoint"};
inline constexpr std::string_view Finish{"Finish"};
inline constexpr std::string_view lapFinish{"lapFinish"};
inline constexpr std::string_view speedup{"speedup"};
inline constexpr std::string_view fxo_dollar{"fxo_dollar"};
inline constexpr std::string_view PlaneDestroy{"PlaneDestroy"};
inline constexpr std::string_view finishObjCar{"finishObjCar"};
inline constexpr std::string_view Player{"Player"};  ///< the wall past a sprint's finish

// Menu and first run.
inline constexpr std::string_view MenuMusic{"MenuMusic"};
inline constexpr std::string_view LRlevel{"LRlevel"};
inline constexpr std::string_view LRreward{"LRreward"};
inline constexpr std::string_view LRclassNAME{"LRclassNAME"};
inline constexpr std::string_view ttBox{"ttBox"};

/// Every tag above; a new tag goes here too.
inline constexpr std::array kCatalogue{
    PlayerCar,   Car,        AICars,         BlipperCar,   PlayerCarPosition,
    leaderboard, LbFin,      GameController, MainCamera,   VHKCam,
    gasClick,    handbrake,  Checkpoint,     Finish,       lapFinish,
    speedup,     fxo_dollar, PlaneDestroy,   finishObjCar, Player,
    MenuMusic,   LRlevel,    LRreward,       LRclassNAME,  ttBox,
};

}  // namespace tags

namespace paths {

// Roots of a race scene.
inline constexpr std::string_view drivingCanvas{"VHK_Canvas"};
inline constexpr std::string_view waypoints{"Waypoints Container"};
inline constexpr std::string_view finishLine{"Finish"};  ///< a sprint's
inline constexpr std::string_view lapLine{"LapLine"};    ///< a circuit's
inline constexpr std::string_view gameController{"GameController"};
/// A car's child that carries its number plate's text.
inline constexpr std::string_view plate{"Plate"};

// The race's pause button and the pause menu's way back.
inline constexpr std::string_view pause{"Canvas/Pause"};
inline constexpr std::string_view pauseContinue{"Canvas/PauseMenu/Continue"};

// The race's result panels.
inline constexpr std::string_view victory{"Canvas/Victory"};
inline constexpr std::string_view lose{"Canvas/Lose"};
inline constexpr std::string_view gameOver{"Canvas/GameOver"};
/// The result panels in the order a race reports them.
inline constexpr std::array kResultPanels{victory, lose, gameOver};

/// Every path above; a new path goes here too.
inline constexpr std::array kCatalogue{drivingCanvas,  waypoints, finishLine,    lapLine,
                                       gameController, pause,     pauseContinue, victory,
                                       lose,           gameOver};

}  // namespace paths

}  // namespace tdk
