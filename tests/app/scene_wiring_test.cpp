// The names scenes and components go by: every binding of a button, slider, switch and text
// box in every scene of the build, and every delayed call a game component makes of itself,
// names an operation its target has, taking what the call gives; the tags the scenes set and
// the paths the code looks up are the catalogued ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "state/map_table.h"
#include "state/tags.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

// A binding and what it is run with.
struct Call {
  std::string path;  // the object the binding is on, and its list
  const ui::Binding* binding;
  bool handsValue;  // the widget passes its value to an operation that takes one
};

// The bindings of one object's widgets.
void CollectBindings(const GameObject& o, std::vector<Call>& out) {
  auto add = [&](const std::vector<ui::Binding>& list, const char* what, bool handsValue) {
    for (const ui::Binding& b : list) out.push_back({o.Path() + " " + what, &b, handsValue});
  };
  if (const auto* b = o.GetComponent<ui::Button>()) add(b->onClick, "onClick", false);
  if (const auto* s = o.GetComponent<ui::Slider>()) add(s->onValueChanged, "onValueChanged", true);
  if (const auto* t = o.GetComponent<ui::Toggle>()) add(t->onValueChanged, "onValueChanged", true);
  if (const auto* f = o.GetComponent<ui::InputField>()) {
    add(f->onValueChanged, "onValueChanged", true);
    add(f->onEndEdit, "onEndEdit", true);
  }
}

void Walk(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
  visit(o);
  for (const auto& child : o.Children()) Walk(*child, visit);
}

// A binding's fault, or "" when it names an operation its target can run with what it gets:
// its constant when it has one, else the widget's value or nothing.
std::string Fault(const Call& call) {
  const Component* target = call.binding->target.get();
  if (target == nullptr) return call.path + ": a binding to no component";
  const std::string name = call.path + ": " + ui::BindingName(*call.binding);
  const MethodInfo* method = target->Info().Method(call.binding->method);
  if (method == nullptr) return name + " is no operation of " + std::string(target->Info().Name());
  const bool fits = !call.binding->argument.IsNull()
                        ? method->arity == 1
                        : method->arity == 0 || (call.handsValue && method->arity == 1);
  if (!fits) return name + " takes " + std::to_string(method->arity) + " values, not what it gets";
  return "";
}

class SceneWiring : public GameWorld {
 protected:
  SceneWiring() : GameWorld("scene-wiring", 1) {}

  // Loads every scene of the build in turn; `visit` sees each of its objects, hidden ones too.
  void EveryScene(const std::function<void(const GameObject&)>& visit) {
    const SceneRegistry scenes = BuildScenes();
    for (const SceneRegistry::Entry& entry : scenes.Entries()) {
      SCOPED_TRACE(entry.name);
      ASSERT_TRUE(game_.engine.LoadScene(entry.name));
      Frames(1);
      ASSERT_EQ(game_.engine.ActiveScene()->Name(), entry.name);
      for (const auto& root : game_.engine.ActiveScene()->Roots()) Walk(*root, visit);
    }
  }
};

TEST_F(SceneWiring, EveryBindingOfEverySceneNamesAnOperationOfItsTarget) {
  std::size_t checked = 0;
  // Checked while the scene stands: the bindings go with it.
  EveryScene([&](const GameObject& o) {
    std::vector<Call> calls;
    CollectBindings(o, calls);
    for (const Call& call : calls) EXPECT_EQ(Fault(call), "");
    checked += calls.size();
  });
  EXPECT_GT(checked, 90u) << "the scenes' buttons were not reached";
}

// A component's delayed calls are of its own operations: the file named after the component
// names them, and the component's table in a scene must hold each, taking no value.
TEST_F(SceneWiring, EveryDelayedCallOfAGameComponentNamesOneOfItsOperations) {
  std::map<std::string, const ClassInfo*, std::less<>> classes;
  EveryScene([&](const GameObject& o) {
    for (const auto& c : o.Components()) classes.emplace(std::string(c->Info().Name()), &c->Info());
  });

  const std::regex delayed(R"(\b(?:Invoke|InvokeRepeating|CancelInvoke)\("([^"]+)\")");
  int named = 0;
  for (const char* folder : {"race", "menu", "economy", "garage", "modes", "services"}) {
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(TDK_SOURCE_DIR) / folder)) {
      if (file.path().extension() != ".cpp") continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      const std::string component = file.path().stem().string();
      for (std::sregex_iterator m(source.begin(), source.end(), delayed), end; m != end; ++m) {
        ++named;
        const std::string call = component + "." + (*m)[1].str();
        const auto found = classes.find(component);
        if (found == classes.end()) {
          ADD_FAILURE() << call << ": no scene holds a " << component;
          continue;
        }
        const MethodInfo* method = found->second->Method((*m)[1].str());
        EXPECT_NE(method, nullptr) << call << " is no operation of " << component;
        if (method != nullptr) {
          EXPECT_EQ(method->arity, 0u) << call << " takes values";
        }
      }
    }
  }
  EXPECT_GE(named, 8) << "the game's delayed calls were not found";
}

// Tags and looked-up paths are spelt once, in the catalogue: a scene sets no other tag, and
// every catalogued path is an object of a race scene (a sprint's finish line or the circuit's
// lap line, so some of the six).
TEST_F(SceneWiring, ScenesSetCataloguedTagsAndHoldEveryCataloguedPath) {
  std::set<std::string_view> missing(paths::kCatalogue.begin(), paths::kCatalogue.end());
  EveryScene([&](const GameObject& o) {
    EXPECT_TRUE(o.Tag() == GameObject::kUntagged ||
                std::find(tags::kCatalogue.begin(), tags::kCatalogue.end(), o.Tag()) !=
                    tags::kCatalogue.end())
        << o.Path() << " is tagged \"" << o.Tag() << "\", a tag of no catalogue";
  });
  for (const MapInfo& map : kMaps) {
    ASSERT_TRUE(game_.engine.LoadScene(map.scene));
    Frames(1);
    std::erase_if(missing,
                  [&](std::string_view path) { return game_.engine.FindByPath(path) != nullptr; });
  }
  for (std::string_view path : missing) ADD_FAILURE() << path << " is in no race scene";
}

}  // namespace
}  // namespace tdk::test
