#pragma once
// The life of a race inside a map scene: effect settings, the timed start (racers panel or
// intro shots, countdown, release of the rivals, the player's car), the three ways a race
// ends, and the pause and result panels' buttons.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/post_process_volume.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "race/RaceFlow.h"

namespace tdk {

namespace kit {
class ReplayRecorder;
}
class PostProcessVolume;
struct EffectSetting;

/// One effect of the scene's volume. Held through the volume, so it never outlives it.
struct EffectLink {
  Ref<PostProcessVolume> volume;
  std::string_view name;  // the volume's field name of the effect
  EffectSetting* get() const;
};

/// Reads as the effect's settings (null when unlinked); a record writes through.
template <>
struct Codec<EffectLink> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const EffectLink& link);
  static bool FromValue(const Value& v, EffectLink& out);
};

class GameController : public Behaviour<GameController>, public RaceFlow {
 public:
  static constexpr std::string_view kTypeName = "GameController";
  static void Bind(Binder<GameController>& b);

  int selectCar = 0;                          ///< copy of the stored `selectCar`
  Ref<ui::Text> timerText;                    ///< switched off when the race ends
  Ref<GameObject> GameOver_;                  ///< panel: the time limit ran out
  Ref<GameObject> Victory_;                   ///< panel: the player won
  Ref<GameObject> Lose_;                      ///< panel: the player finished behind a rival
  Ref<GameObject> VHK_Canvas;                 ///< on-screen controls, car spawner, replay
  bool go = false;                            ///< a result panel is up
  std::vector<Ref<GameObject>> animObj;       ///< the three intro shots
  Ref<GameObject> racerspanel;                ///< shown before the countdown
  Ref<GameObject> CountdownPanel;             ///< shown for the last seconds before the start
  Ref<GameObject> fuelPanel;                  ///< fuel purchase, when a restart finds no fuel
  bool normscene = false;                     ///< start with the racers panel
  bool animscene = false;                     ///< start with the intro shots
  Ref<PostProcessVolume> _postProcessVolume;  ///< the scene's effects
  EffectLink _ambientOcclusion;               ///< looked up in the volume at start
  EffectLink _motionBlur;                     ///< likewise
  EffectLink _vignette;                       ///< likewise
  int ppeffectAmbient = 0;                    ///< copy of the stored key
  int ppeffectBlur = 0;                       ///< copy of the stored key
  Ref<GameObject> finobj;                     ///< hidden when the race ends or is replayed
  int fuel = 0;                               ///< copy of the stored `fuel`, taken at start
  Ref<ui::Text> winDollarText;                ///< prize on the victory panel
  Ref<ui::Text> loseDollarText;               ///< consolation on the lose panel
  Ref<GameObject> postext;                    ///< position label over the player's car

  /// Incremental collector slice asked for when the race scene starts.
  static constexpr std::int64_t kGcSliceNs = 3'000'000;
  /// Seconds the racers panel stays, drawn between these (both included).
  static constexpr float kRacersPanelMin = 3.5f;
  static constexpr float kRacersPanelMax = 5.5f;
  /// Seconds of countdown before the start.
  static constexpr float kCountdown = 4.2f;
  /// Seconds each intro shot stays.
  static constexpr float kIntroShots = 5.f;
  /// Seconds between the intro start and the start of recording.
  static constexpr float kIntroRecordDelay = 10.2f;
  /// Vibration at the start, ms.
  static constexpr int kStartVibrationMs = 550;
  /// Player level from which a race end shows an interstitial.
  static constexpr int kInterstitialLevel = 3;

  void Awake() override;
  void Start() override;

  void AmbientOccOnOff(bool value);
  void VignetteOnOff(bool value);
  void MotionBlurOnOff(bool value);
  /// Freezes game time.
  void Pause();
  /// Lets game time run again.
  void Continue();
  /// Back to the main menu.
  void Menu();
  /// Shows the prize on the victory panel.
  void WinDollarTextUpgrade(int wd);
  /// Shows the consolation on the lose panel.
  void LoseDollarTextUpgrade(int ld);
  void Victory();
  void Lose();
  void GameOver() override;
  /// Replays the race from its first recorded frame.
  void WatchReplay();
  /// Runs the race again for one fuel unit, or offers fuel.
  void RestartGame();

 private:
  Routine NormalStart();
  Routine IntroStart();
  void SpawnRivals();
  void ReleaseRacers();
  void SetIntroCamera(bool on, bool withAnimation);
  void EndRace(std::string_view event, GameObject* panel);
  void DisableCanvas();
  void Event(std::string_view name);
  kit::ReplayRecorder* Recorder() const;

  bool reloading_ = false;  // a restart's scene load is pending
};

}  // namespace tdk
