// The scene documents (docs/*-scene*.md) against the scenes the build assembles: every object
// they name is there, so a renamed or moved object shows here before a reader or a driver
// script trips over it.
//
// How they are read: a section (a `#` or `##` heading; the `#` one is the introduction where
// `##` ones follow) is about the scenes its heading starts with, else the scenes its first
// paragraph quotes ("ISTANBUL"). Backticked names in the first column of a table are object
// paths, and the tag column's quoted tag is theirs. Elsewhere a backticked name with a "/" is a
// path; one without is an object, a component type, or a field or operation of one (in a
// document of tables only in the rows, its prose being about how the scene is made). A path
// starts at a root or below any object (a list under its panel: `Home/Race`), in the scene or
// among the objects kept over loads. In a name `a..b` stands for its first and last, `x|y` for
// each, and N, i, k, `<…>`, "…" and "..." for any. Files, options and requests are skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/reflection.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

struct Mention {
  std::string path;
  std::string tag;  // "" when the document gives none
  int line;
  bool bare = false;  // a name with no "/": an object, a component or one of its members
};

struct Section {
  std::set<std::string> scenes;
  std::vector<Mention> mentions;
};

std::vector<std::string> Backticked(const std::string& text) {
  static const std::regex code("`([^`]+)`");
  std::vector<std::string> out;
  for (std::sregex_iterator m(text.begin(), text.end(), code), end; m != end; ++m)
    out.push_back((*m)[1].str());
  return out;
}

// A source file or folder ("content/", "content/race_scene.h"), not an object.
bool IsFileName(const std::string& name) {
  static const std::regex file(R"((\.[A-Za-z]+|/)$)");
  return std::regex_search(name, file);
}

// The scene names of the build that open `heading`, else those `paragraph` quotes.
std::set<std::string> ScenesOf(const std::string& heading, const std::string& paragraph,
                               const SceneRegistry& scenes) {
  std::set<std::string> out;
  const std::string first = heading.substr(heading.find_first_not_of("# "));
  for (const auto& entry : scenes.Entries()) {
    if (first.rfind(entry.name + " ", 0) == 0 || first == entry.name) out.insert(entry.name);
  }
  if (!out.empty()) return out;
  for (const auto& entry : scenes.Entries()) {
    if (paragraph.find("\"" + entry.name + "\"") != std::string::npos) out.insert(entry.name);
  }
  return out;
}

// A name the check reads: not a file, a command-line option or a driver request.
bool IsName(const std::string& name) {
  return !IsFileName(name) && name.front() != '-' && name.front() != '{';
}

std::vector<Section> ReadDocument(const fs::path& file, const SceneRegistry& scenes) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto any = [&](const char* start) {
    for (const std::string& line : lines)
      if (line.rfind(start, 0) == 0) return true;
    return false;
  };
  // A document of tables says in its prose how the scene is made, besides what it holds.
  const bool tables = any("| `");
  const bool subsections = any("## ");
  std::vector<Section> sections;
  bool introduction = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.rfind("#", 0) == 0) {
      introduction = subsections && line.rfind("# ", 0) == 0;
      std::string paragraph;
      for (std::size_t p = n + 1; p < lines.size() && (paragraph.empty() || !lines[p].empty()); ++p)
        paragraph += lines[p] + " ";
      sections.push_back({ScenesOf(line, paragraph, scenes), {}});
      continue;
    }
    if (sections.empty() || introduction) continue;
    auto& mentions = sections.back().mentions;
    const int at = static_cast<int>(n) + 1;
    auto mention = [&](const std::string& name, bool bareToo) {
      const bool bare = name.find('/') == std::string::npos;
      if (IsName(name) && (bareToo || !bare)) mentions.push_back({name, "", at, bare});
    };
    if (line.rfind("| `", 0) != 0) {
      for (const std::string& name : Backticked(line)) mention(name, !tables);
      continue;
    }
    // A table row: | path(s) | tag | components | notes |
    const auto first = line.find('|', 1), second = line.find('|', first + 1);
    static const std::regex quoted("\"([^\"]+)\"");
    const std::string tagCell = line.substr(first + 1, second - first - 1);
    std::smatch tag;
    const bool tagged = std::regex_search(tagCell, tag, quoted);
    const std::vector<std::string> paths = Backticked(line.substr(1, first - 1));
    for (const std::string& path : paths)
      mentions.push_back({path, tagged && paths.size() == 1 ? tag[1].str() : "", at});
    for (const std::string& name : Backticked(line.substr(first))) mention(name, true);
  }
  return sections;
}

// One step of a path: a name, or a pattern of names where it holds a placeholder.
struct Step {
  std::string name;
  std::optional<std::regex> pattern;
  bool Matches(const std::string& other) const {
    return pattern ? std::regex_match(other, *pattern) : other == name;
  }
};

Step MakeStep(const std::string& step) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  std::string pattern = std::regex_replace(step, special, R"(\$&)");
  pattern = std::regex_replace(pattern, std::regex(R"(\\\.\\\.\\\.|…)"), ".*");
  pattern = std::regex_replace(pattern, std::regex(R"(<[^>]*>)"), ".+");
  pattern = std::regex_replace(pattern, std::regex(R"(\b[Nik](-1)?\b)"), "\\d+");
  if (pattern == std::regex_replace(step, special, R"(\$&)")) return {step, std::nullopt};
  return {step, std::regex(pattern)};
}

// The concrete names a step stands for: both ends of a range, each of a choice.
std::vector<std::string> Expand(const std::string& step) {
  static const std::regex range(R"((\d+)\.\.(\d+))");
  std::smatch m;
  if (std::regex_search(step, m, range)) {
    return {m.prefix().str() + m[1].str() + m.suffix().str(),
            m.prefix().str() + m[2].str() + m.suffix().str()};
  }
  if (step.find('|') != std::string::npos && step.find("...") == std::string::npos) {
    std::vector<std::string> out;
    std::stringstream choices(step);
    for (std::string choice; std::getline(choices, choice, '|');) out.push_back(choice);
    return out;
  }
  return {step};
}

// Every concrete path a mention stands for, as steps.
std::vector<std::vector<std::string>> Paths(const std::string& mention) {
  std::vector<std::vector<std::string>> out{{}};
  std::stringstream steps(mention);
  for (std::string step; std::getline(steps, step, '/');) {
    std::vector<std::vector<std::string>> longer;
    for (const auto& prefix : out) {
      for (const std::string& name : Expand(step)) {
        auto path = prefix;
        path.push_back(name);
        longer.push_back(std::move(path));
      }
    }
    out = std::move(longer);
  }
  return out;
}

const GameObject* Below(const GameObject& o, const std::vector<Step>& steps, std::size_t from) {
  if (!steps[from].Matches(o.Name())) return nullptr;
  if (from + 1 == steps.size()) return &o;
  for (const auto& child : o.Children())
    if (const GameObject* found = Below(*child, steps, from + 1)) return found;
  return nullptr;
}

void Walk(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
  visit(o);
  for (const auto& child : o.Children()) Walk(*child, visit);
}

// The objects of the loaded scene and those kept over loads.
std::vector<const GameObject*> Roots(Engine& engine) {
  std::vector<const GameObject*> out;
  for (const Scene* scene : {engine.ActiveScene(), &engine.PersistentScene()})
    for (const auto& root : scene->Roots()) out.push_back(root.get());
  return out;
}

// An object at `steps`, from a root or below any object.
const GameObject* Find(const std::vector<const GameObject*>& roots,
                       const std::vector<Step>& steps) {
  const GameObject* found = nullptr;
  for (const GameObject* root : roots) {
    Walk(*root, [&](const GameObject& o) {
      if (found == nullptr) found = Below(o, steps, 0);
    });
  }
  return found;
}

// The other names a scene answers to: its components' types, fields and operations (alone and
// as "Type.name").
std::set<std::string> Words(const std::vector<const GameObject*>& roots) {
  std::set<std::string> out;
  for (const GameObject* root : roots) {
    Walk(*root, [&](const GameObject& o) {
      for (const auto& c : o.Components()) {
        const ClassInfo& info = c->Info();
        const std::string type(info.Name());
        out.insert(type);
        for (const FieldInfo& f : info.Fields()) out.insert({f.name, type + "." + f.name});
        for (const MethodInfo& m : info.Methods()) out.insert({m.name, type + "." + m.name});
      }
    });
  }
  return out;
}

// A bare name without its namespace, arguments or index: `ui::Text`, `SetDisplayType(1)`.
std::string Word(const std::string& name) {
  static const std::regex decoration(R"(^(ui|kit)::|\(.*\)$|\[.*\]$)");
  return std::regex_replace(name, decoration, "");
}

bool AnyMatches(const std::set<std::string>& words, const Step& step) {
  for (const std::string& w : words)
    if (step.Matches(w)) return true;
  return false;
}

class SceneDocs : public GameWorld {
 protected:
  SceneDocs() : GameWorld("scene-docs", 1) {}
};

TEST_F(SceneDocs, EveryObjectTheSceneDocumentsNameIsInItsScene) {
  const SceneRegistry scenes = BuildScenes();
  // Every name the documents give, with the scenes it may be found in.
  struct Open {
    std::string where, path, tag;
    std::set<std::string> scenes;
    std::vector<Step> steps;
    bool bare = false;
    bool found = false;
  };
  std::vector<Open> open;
  int documents = 0;
  for (const auto& file : fs::directory_iterator(fs::path(TDK_SOURCE_DIR) / "docs")) {
    const std::string name = file.path().filename().string();
    if (name.find("-scene") == std::string::npos || file.path().extension() != ".md") continue;
    ++documents;
    for (const Section& section : ReadDocument(file.path(), scenes)) {
      if (section.mentions.empty()) continue;
      EXPECT_FALSE(section.scenes.empty())
          << name << ":" << section.mentions.front().line << ": a section of no scene";
      for (const Mention& m : section.mentions) {
        for (const auto& steps : Paths(m.path)) {
          std::string path;
          std::vector<Step> pattern;
          for (const std::string& s : steps) {
            path += (path.empty() ? "" : "/") + s;
            pattern.push_back(MakeStep(m.bare ? Word(s) : s));
          }
          open.push_back({name + ":" + std::to_string(m.line), path, m.tag, section.scenes,
                          std::move(pattern), m.bare});
        }
      }
    }
  }
  ASSERT_GE(documents, 4);
  ASSERT_GT(open.size(), 120u) << "the documents' paths were not read";

  for (const auto& entry : scenes.Entries()) {
    ASSERT_TRUE(game_.engine.LoadScene(entry.name));
    Frames(1);
    const std::vector<const GameObject*> roots = Roots(game_.engine);
    const std::set<std::string> words = Words(roots);
    for (Open& o : open) {
      if (o.found || o.scenes.count(entry.name) == 0) continue;
      const GameObject* object = Find(roots, o.steps);
      if (object == nullptr) {
        o.found = o.bare && AnyMatches(words, o.steps.front());
        continue;
      }
      o.found = true;
      EXPECT_TRUE(o.tag.empty() || object->Tag() == o.tag)
          << o.where << ": " << o.path << " is tagged \"" << object->Tag() << "\", not \"" << o.tag
          << "\"";
    }
  }
  for (const Open& o : open) {
    std::string in;
    for (const std::string& s : o.scenes) in += " " + s;
    EXPECT_TRUE(o.found) << o.where << ": no " << o.path << " in" << in;
  }
}

}  // namespace
}  // namespace tdk::test
