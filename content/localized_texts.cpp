/*
 * Walks a finished scene from its roots down, matching each text against the language tables.
 */
#include "content/localized_texts.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/localized_text.h"

namespace tdk {

namespace {

// A text that already has a LocalizedText keeps it, so a second pass adds nothing.
void Localize(GameObject& object, const Localization& localization) {
  const auto* text = object.GetComponent<ui::Text>();
  if (text != nullptr && object.GetComponent<LocalizedText>() == nullptr &&
      localization.HasText(text->text, 0))
    object.AddComponent<LocalizedText>().key = text->text;
  for (const auto& child : object.Children()) Localize(*child, localization);
}

}  // namespace

void LocalizeTexts(Scene& scene) {
  const Localization* localization = scene.GetEngine().Service<Localization>();
  // Without a localization service the texts stay as built.
  if (localization == nullptr) return;
  for (const auto& root : scene.Roots()) Localize(*root, *localization);
}

}  // namespace tdk
