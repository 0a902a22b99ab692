#include "platform/sdk/localization.h"

#include <array>

#include "platform/engine/log.h"

namespace tdk {

namespace {

// The interface strings of the settings panel, one column per language of the list.
constexpr std::size_t kLanguages = 5;
struct Entry {
  std::string_view key;
  std::array<std::string_view, kLanguages> text;
};
constexpr Entry kTable[] = {
    {"settings", {"SETTINGS", "AYARLAR", "EINSTELLUNGEN", "AJUSTES", "CONFIGURAÇÕES"}},
    {"music", {"MUSIC", "MÜZİK", "MUSIK", "MÚSICA", "MÚSICA"}},
    {"sound", {"SOUND", "SES", "TON", "SONIDO", "SOM"}},
    {"language", {"LANGUAGE", "DİL", "SPRACHE", "IDIOMA", "IDIOMA"}},
    {"controls", {"CONTROLS", "KONTROLLER", "STEUERUNG", "CONTROLES", "CONTROLES"}},
    {"race", {"RACE", "YARIŞ", "RENNEN", "CARRERA", "CORRIDA"}},
    // The race's interface.
    {"go", {"GO!", "BAŞLA!", "LOS!", "¡YA!", "JÁ!"}},
    {"victory", {"Victory", "Zafer", "Sieg", "Victoria", "Vitória"}},
    {"defeat", {"Defeat", "Yenilgi", "Niederlage", "Derrota", "Derrota"}},
    {"timeover",
     {"Time over", "Süre doldu", "Zeit abgelaufen", "Tiempo agotado", "Tempo esgotado"}},
    {"place", {"PLACE", "SIRA", "PLATZ", "PUESTO", "POSIÇÃO"}},
    {"prize", {"PRIZE", "ÖDÜL", "PREIS", "PREMIO", "PRÊMIO"}},
    {"racetime", {"TIME", "SÜRE", "ZEIT", "TIEMPO", "TEMPO"}},
    {"finishorder",
     {"FINISHING ORDER", "VARIŞ SIRASI", "ZIELEINLAUF", "ORDEN DE LLEGADA", "ORDEM DE CHEGADA"}},
    {"rewardnext",
     {"A reward waits after the race", "Yarıştan sonra bir ödül seni bekliyor",
      "Nach dem Rennen wartet eine Belohnung", "Tras la carrera te espera un premio",
      "Depois da corrida há um prêmio à tua espera"}},
    {"keysrace",
     {"The gas stays down by itself.\n← → steer, ↓ brake and reverse, R back on the road, "
      "C camera, Esc pause",
      "Gaz kendiliğinden basılı kalır.\n← → direksiyon, ↓ fren ve geri, R yola dön, C kamera, "
      "Esc duraklat",
      "Das Gas bleibt von selbst gedrückt.\n← → lenken, ↓ bremsen und rückwärts, R zurück auf "
      "die Straße, C Kamera, Esc Pause",
      "", ""}},
    {"keyspractice",
     {"↑ gas, ← → steer, ↓ brake and reverse", "↑ gaz, ← → direksiyon, ↓ fren ve geri",
      "↑ Gas, ← → lenken, ↓ bremsen und rückwärts", "", ""}},
    // Only English has it: the other languages fall back to it.
    {"version", {"VERSION", "", "", "", ""}},
};

}  // namespace

LocalLocalization::LocalLocalization(Clock clock, Log& log)
    : clock_(std::move(clock)),
      log_(log),
      locales_{{"en", "English"},
               {"tr", "Türkçe"},
               {"de", "Deutsch"},
               {"es", "Español"},
               {"pt", "Português"}} {}

void LocalLocalization::Initialize() {
  if (started_) return;
  started_ = true;
  readyAt_ = clock_() + initDelay_;
  log_.Info("Localization initialising (local provider)");
}

bool LocalLocalization::IsInitialized() const { return started_ && clock_() >= readyAt_; }

bool LocalLocalization::SetSelectedLocale(int index) {
  if (!IsInitialized() || index < 0 || index >= static_cast<int>(locales_.size())) return false;
  selected_ = index;
  selections_.push_back(index);
  log_.Info("Locale selected: " + locales_[static_cast<std::size_t>(index)].code);
  return true;
}

std::string LocalLocalization::Translate(std::string_view key) const {
  for (const Entry& entry : kTable) {
    if (entry.key != key) continue;
    const std::string_view text = entry.text[static_cast<std::size_t>(selected_)];
    return std::string(text.empty() ? entry.text[0] : text);
  }
  return std::string(key);
}

}  // namespace tdk
