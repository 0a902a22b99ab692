#pragma once
// The touch gas pedal's state: held down from the start, so the car rolls on its own until
// the player brakes.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class gasClick : public Behaviour<gasClick> {
 public:
  static constexpr std::string_view kTypeName = "gasClick";
  static void Bind(Binder<gasClick>& b);

  bool brake = false;  ///< set by BrakeOn, cleared by BrakeOff

  void Start() override;
  /// Sets `brake` and holds the pedal down.
  void BrakeOn();
  /// Clears `brake` and releases the pedal.
  void BrakeOff();

 private:
  void Press(bool down);
};

}  // namespace tdk
