/*
 * Applies one of four display presets, at start from the stored code or later from a preset
 * method, and writes the code back to the store. Apply does the work for all of them: screen size,
 * stored code, button colours, then the two effects through the component in mn. The methods
 * ending in _a change nothing; they send SetRes as it stands, so the value they report depends on
 * whether the preset method ran before them.
 */
#include "menu/ResolutionSet.h"

#include <array>
#include <cmath>
#include <string>

#include "menu/EffectSwitches.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

namespace {

struct Preset {
  int width;
  bool ambient;
  bool blur;
};
// By code: HD, VGA, FHD, FHD2.
constexpr std::array<Preset, 4> kPresets{{
    {620, false, true},
    {540, false, false},
    {720, false, true},
    {720, true, true},
}};

void Paint(const Ref<ui::Button>& button, bool active) {
  if (button == nullptr) return;
  if (auto* image = button->gameObject().GetComponent<ui::Image>())
    image->color = active ? ResolutionSet::kActive : ResolutionSet::kIdle;
}

}  // namespace

void ResolutionSet::Bind(Binder<ResolutionSet>& b) {
  b.Field("mn", &ResolutionSet::mn)
      .Field("SetRes", &ResolutionSet::SetRes)
      .Field("vgabtn", &ResolutionSet::vgabtn)
      .Field("hdbtn", &ResolutionSet::hdbtn)
      .Field("fhdbtn", &ResolutionSet::fhdbtn)
      .Field("fhd2btn", &ResolutionSet::fhd2btn)
      .Method("HD", &ResolutionSet::HD)
      .Method("VGA", &ResolutionSet::VGA)
      .Method("FHD", &ResolutionSet::FHD)
      .Method("FHD2", &ResolutionSet::FHD2)
      .Method("hd_a", &ResolutionSet::hd_a)
      .Method("vga_a", &ResolutionSet::vga_a)
      .Method("fhd_a", &ResolutionSet::fhd_a)
      .Method("uhd_a", &ResolutionSet::uhd_a);
}

// A stored code in range is applied in full, so both effects are set to the preset's values again,
// over whatever they were.
void ResolutionSet::Start() {
  SetRes = engine().store().Get(keys::SetRes);
  // A code from outside the list leaves the screen as it is.
  if (SetRes >= 0 && SetRes < static_cast<int>(kPresets.size())) Apply(SetRes);
}

void ResolutionSet::HD() { Apply(0); }
void ResolutionSet::VGA() { Apply(1); }
void ResolutionSet::FHD() { Apply(2); }
void ResolutionSet::FHD2() { Apply(3); }

void ResolutionSet::hd_a() { Event("Res-HD"); }
void ResolutionSet::vga_a() { Event("Res-VGA"); }
void ResolutionSet::fhd_a() { Event("Res-FHD"); }
void ResolutionSet::uhd_a() { Event("Res-FHD2"); }

void ResolutionSet::Apply(int code) {
  // The code is used as an index without a test, so callers must pass 0 to 3.
  const Preset& preset = kPresets[static_cast<std::size_t>(code)];
  Screen& screen = engine().screen();
  const int w = preset.width;
  // A screen that reports no size has no proportions to keep: it is left alone rather than
  // given an infinite height.
  int h = screen.height;
  if (screen.width > 0 && screen.height > 0) {
    // The division is done in floats to keep the ratio, and a fraction of a pixel is dropped: a
    // 1080 by 2160 screen at width 720 gets a height of 1440.
    h = static_cast<int>(std::floor(static_cast<float>(screen.height) /
                                    static_cast<float>(screen.width) * static_cast<float>(w)));
    screen.SetResolution(w, h, true);
  }
  SetRes = code;
  engine().store().Set(keys::SetRes, SetRes);
  engine().log().Info("x " + std::to_string(w) + " y " + std::to_string(h));
  Paint(hdbtn, code == 0);
  Paint(vgabtn, code == 1);
  Paint(fhdbtn, code == 2);
  Paint(fhd2btn, code == 3);
  // If mn's component is not an EffectSwitches the cast gives null; size, stored code and colours
  // have changed by then, and the effects stay as they were.
  if (auto* effects = dynamic_cast<EffectSwitches*>(mn.get())) {
    if (preset.ambient) {
      effects->ppAmbienton();
    } else {
      effects->ppAmbientoff();
    }
    if (preset.blur) {
      effects->ppBlurOn();
    } else {
      effects->ppBlurOff();
    }
  }
}

void ResolutionSet::Event(std::string_view name) const {
  if (Analytics* analytics = engine().Service<Analytics>())
    analytics->DesignEvent(name, static_cast<float>(SetRes));
}

}  // namespace tdk
