#pragma once
// Scenes are built with texts that are keys of the language tables (a button's label is its
// name); this gives each such text a LocalizedText, so the player reads the words of the
// selected language and never the key.

#include "platform/engine/scene.h"

namespace tdk {

/// Localizes every text of `scene`, closed panels included, whose text is a table key.
void LocalizeTexts(Scene& scene);

}  // namespace tdk
