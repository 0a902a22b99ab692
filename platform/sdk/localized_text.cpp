/*
 * Keeps a text component in step with the selected language by comparing positions on each update
 * and writing only when they differ.
 */
#include "platform/sdk/localized_text.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/sdk/localization.h"

namespace tdk {

std::string Translated(Engine& engine, std::string_view key) {
  const Localization* localization = engine.Service<Localization>();
  return localization != nullptr ? localization->Translate(key) : std::string(key);
}

void LocalizedText::Bind(Binder<LocalizedText>& b) { b.Field("key", &LocalizedText::key); }

void LocalizedText::OnEnable() {
  // Forgets the position last written, so Update writes again even if the language is unchanged.
  shown_ = -1;
  Update();
}

void LocalizedText::Update() {
  const Localization* localization = engine().Service<Localization>();
  // Leaves shown_ alone, so a later Update tries again once the service is ready.
  if (localization == nullptr || !localization->IsInitialized()) return;
  const int selected = localization->SelectedLocale();
  if (selected == shown_) return;
  if (auto* text = gameObject().GetComponent<ui::Text>()) text->text = localization->Translate(key);
  shown_ = selected;
}

}  // namespace tdk
