#pragma once
// The display presets: each fixes the screen width (the height keeps the screen's proportions)
// and the two race effects together, and colours its button as the chosen one.

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class ResolutionSet : public Behaviour<ResolutionSet> {
 public:
  static constexpr std::string_view kTypeName = "ResolutionSet";
  static void Bind(Binder<ResolutionSet>& b);

  Ref<Component> mn;        ///< the menu component: the effect switches a preset sets
  int SetRes = 0;           ///< copy of the stored `SetRes`
  Ref<ui::Button> vgabtn;   ///< preset buttons
  Ref<ui::Button> hdbtn;    ///< ...
  Ref<ui::Button> fhdbtn;   ///< ...
  Ref<ui::Button> fhd2btn;  ///< ...

  /// Colour of the chosen preset's button, and of the others.
  static constexpr Color kActive{0, 140, 255, 255};
  static constexpr Color kIdle{15, 15, 65, 255};

  /// Applies the stored preset.
  void Start() override;
  void HD();
  void VGA();
  void FHD();
  void FHD2();
  /// Send the preset's analytics event with `SetRes` as value.
  void hd_a();
  void vga_a();
  void fhd_a();
  void uhd_a();

 private:
  void Apply(int code);
  void Event(std::string_view name) const;
};

}  // namespace tdk
