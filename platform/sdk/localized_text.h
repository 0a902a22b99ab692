#pragma once
// An interface text in the selected language: it shows the translation of its key and
// follows every change of language.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class Engine;

/// `key` in the selected language of the engine's localization; the key itself without one.
std::string Translated(Engine& engine, std::string_view key);

class LocalizedText : public Behaviour<LocalizedText> {
 public:
  static constexpr std::string_view kTypeName = "LocalizedText";
  static void Bind(Binder<LocalizedText>& b);

  std::string key;  ///< entry of the language tables

  /// Writes the text at once, so a panel shown late in a frame never shows the key.
  void OnEnable() override;
  /// Rewrites the text on its object when the language differs from the one shown.
  void Update() override;

 private:
  int shown_ = -1;  // language position last written; -1: none yet
};

}  // namespace tdk
