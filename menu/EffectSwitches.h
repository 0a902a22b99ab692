#pragma once
// The screen effects' switches as a display preset sets them; a test stands in for the menu
// that holds them.

namespace tdk {

class EffectSwitches {
 public:
  virtual ~EffectSwitches() = default;
  /// Stores the ambient effect off.
  virtual void ppAmbientoff() = 0;
  /// Stores the ambient effect on.
  virtual void ppAmbienton() = 0;
  /// Stores the motion blur off.
  virtual void ppBlurOff() = 0;
  /// Stores the motion blur on.
  virtual void ppBlurOn() = 0;
};

}  // namespace tdk
