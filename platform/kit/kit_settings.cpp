/*
 * Supplies the registered kit settings, or static defaults that outlive the call, so callers can
 * hold the reference.
 */
#include "platform/kit/kit_settings.h"

namespace tdk::kit {

void KitSettings::Bind(RecordBinder<KitSettings>& b) { b.Field("units", &KitSettings::units); }

const KitSettings& SettingsOf(const Engine& engine) {
  static const KitSettings defaults;
  const KitSettings* registered = engine.Service<KitSettings>();
  return registered != nullptr ? *registered : defaults;
}

}  // namespace tdk::kit
