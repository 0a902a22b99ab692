// What a player reads in every scene and every panel, closed ones included, in every language
// the settings offer (English, Turkish, German, Spanish, Portuguese): words from the localization
// tables, never an object's name, a code identifier or the name of an operation a button runs.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ui.h"
#include "platform/sdk/localized_text.h"
#include "state/keys.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class ShownWords : public GameWorld {
 protected:
  ShownWords() : GameWorld("shown-words", 1) {}

  std::string PathOf(const GameObject& o) const {
    std::string path = o.Name();
    for (const GameObject* p = o.Parent(); p != nullptr; p = p->Parent())
      path = p->Name() + "/" + path;
    return path;
  }
  // Every object of the active scene, closed panels included.
  std::vector<GameObject*> Objects() const {
    std::vector<GameObject*> all;
    game_.engine.ForEachObject(true, [&](GameObject& o) {
      all.push_back(&o);
      return true;
    });
    return all;
  }
  // Texts with a letter in them that the localization tables do not give.
  void CheckAuthored(const std::string& scene, std::vector<std::string>& findings) const {
    static const std::regex letter("[A-Za-z]");
    for (GameObject* o : Objects()) {
      const auto* text = o->GetComponent<ui::Text>();
      if (text == nullptr || o->GetComponent<LocalizedText>() != nullptr) continue;
      if (std::regex_search(text->text, letter))
        findings.push_back(scene + " " + PathOf(*o) + ": \"" + text->text +
                           "\" is not from the tables");
    }
  }
  // Texts as the scene's components leave them: no names of objects or operations, no code.
  void CheckShown(const std::string& scene, int language,
                  std::vector<std::string>& findings) const {
    static const std::regex letter("[A-Za-z]");
    static const std::regex identifier(
        "[A-Za-z]*[a-z][A-Z][A-Za-z0-9]*|[A-Za-z]+[0-9]+|[a-z]+_[a-z_]+");
    std::set<std::string> names, bindings;
    const std::vector<GameObject*> all = Objects();
    for (GameObject* o : all) {
      names.insert(o->Name());
      if (const auto* button = o->GetComponent<ui::Button>())
        for (const auto& call : button->onClick) bindings.insert(call.method);
    }
    for (GameObject* o : all) {
      const auto* text = o->GetComponent<ui::Text>();
      // Numbers and prices are no words: a stage button bears its stage as name and label.
      if (text == nullptr || !std::regex_search(text->text, letter)) continue;
      const std::string where = scene + " " + PathOf(*o) + ": \"" + text->text + "\" ";
      if (const auto* localized = o->GetComponent<LocalizedText>()) {
        if (!game_.localization.HasText(localized->key, language))
          findings.push_back(where + "has no text of its own in language " +
                             std::to_string(language) + " for key " + localized->key);
        else if (o->ActiveInHierarchy() &&
                 text->text != game_.localization.Translate(localized->key))
          findings.push_back(where + "is written over its words by a component");
        continue;
      }
      if (names.count(text->text) != 0) findings.push_back(where + "is an object's name");
      if (bindings.count(text->text) != 0) findings.push_back(where + "is an operation's name");
      if (std::regex_match(text->text, identifier)) findings.push_back(where + "is a code name");
    }
  }
};

TEST_F(ShownWords, EveryTextOfEveryScenePanelAndLanguageIsPlayerLanguage) {
  game_.store->Set(keys::first, 1);
  Frames(20);  // the language tables finish loading
  ASSERT_TRUE(game_.localization.IsInitialized());
  std::vector<std::string> findings;
  const SceneRegistry scenes = BuildScenes();
  const int languages = static_cast<int>(game_.localization.AvailableLocales().size());
  for (int language = 0; language < languages; ++language) {
    ASSERT_TRUE(game_.localization.SetSelectedLocale(language));
    for (const auto& entry : scenes.Entries()) {
      SCOPED_TRACE(entry.name);
      ASSERT_TRUE(game_.engine.LoadScene(entry.name));
      Frames(1);  // active, as built
      if (language == 0) CheckAuthored(entry.name, findings);
      Frames(10);  // started: the components have written their texts
      CheckShown(entry.name, language, findings);
    }
  }
  std::string all;
  for (const std::string& f : findings) all += f + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
}

}  // namespace
}  // namespace tdk::test
