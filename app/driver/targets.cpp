/*
 * Finds the objects, components and Transform fields a request names, and turns a failed search
 * into a Refusal. Targets go through Resolve, which gets its test from Matcher and counts the
 * matches while it walks the tree; NeedObject, NeedComponent and TransformOf build on it. NeedPath
 * asks the engine for the path directly, so "nth" and "inactive" have no effect there.
 */
#include "app/driver/targets.h"

#include <functional>

#include "app/driver/request.h"

namespace tdk::driver {

namespace {

// One criterion decides, the first usable of path, tag, name and component: {"tag": "A", "name":
// "B"} matches by tag alone. A key whose value is not a text is passed over. Each lambda owns a
// copy of its text and does not depend on `target` afterwards.
std::function<bool(const GameObject&)> Matcher(const Json& target) {
  if (auto it = target.find("path"); it != target.end() && it->is_string()) {
    // The name first: building every object's path would cost far more.
    return [path = it->get<std::string>()](const GameObject& o) {
      return path.ends_with(o.Name()) && o.Path() == path;
    };
  }
  if (auto it = target.find("tag"); it != target.end() && it->is_string())
    return [tag = it->get<std::string>()](const GameObject& o) { return o.Tag() == tag; };
  if (auto it = target.find("name"); it != target.end() && it->is_string())
    return [name = it->get<std::string>()](const GameObject& o) { return o.Name() == name; };
  if (auto it = target.find("component"); it != target.end() && it->is_string()) {
    return [type = it->get<std::string>()](const GameObject& o) {
      return o.GetComponentByName(type) != nullptr;
    };
  }
  throw Refusal("a target needs \"path\", \"tag\", \"name\" or \"component\"");
}

}  // namespace

GameObject* Resolve(Engine& engine, const Json& target) {
  if (!target.is_object()) throw Refusal("a target is an object such as {\"path\": \"A/B\"}");
  const bool inactive = target.value("inactive", false);
  std::size_t nth = 0;
  if (auto it = target.find("nth"); it != target.end()) {
    if (!it->is_number_unsigned()) throw Refusal("\"nth\" must be a whole number from 0");
    nth = it->get<std::size_t>();
  }
  const auto match = Matcher(target);
  GameObject* found = nullptr;
  std::size_t seen = 0;
  engine.ForEachObject(inactive, [&](GameObject& o) {
    // && skips the increment for objects that do not match, so `seen` counts matches only. With
    // "nth" 1 the first match compares 0 and is passed, the second compares 1 and is kept.
    if (match(o) && seen++ == nth) found = &o;
    return found == nullptr;
  });
  return found;
}

GameObject& NeedObject(Engine& engine, const Json& target) {
  GameObject* o = Resolve(engine, target);
  if (o == nullptr) throw Refusal("no object matches " + CompactJson(target));
  return *o;
}

GameObject& NeedPath(Engine& engine, const Json& request) {
  const std::string path = NeedText(request, "path");
  GameObject* o = engine.FindByPath(path, true);
  if (o == nullptr) throw Refusal("no object at " + path);
  return *o;
}

Component& NeedComponent(Engine& engine, const Json& request) {
  const std::string type = NeedText(request, "component");
  if (auto it = request.find("target"); it != request.end()) {
    Component* c = NeedObject(engine, *it).GetComponentByName(type);
    if (c == nullptr) throw Refusal("the target has no " + type);
    return *c;
  }
  // The active objects get a full pass of their own, so an active component wins over a hidden one
  // that stands earlier in the tree.
  for (bool inactive : {false, true}) {
    Component* found = nullptr;
    engine.ForEachObject(inactive, [&](GameObject& o) {
      // Overwritten for each object visited; since the walk stops at the first hit, it ends as
      // that hit or as null.
      found = o.GetComponentByName(type);
      return found == nullptr;
    });
    if (found != nullptr) return *found;
  }
  throw Refusal("no " + type + " in the loaded scenes");
}

Transform* TransformOf(Engine& engine, const Json& request) {
  if (NeedText(request, "component") != "Transform") return nullptr;
  return &NeedObject(engine, Need(request, "target")).transform();
}

const FieldInfo& NeedTransformField(const std::string& name) {
  const FieldInfo* f = TransformField(name);
  if (f == nullptr) throw Refusal("Transform has no field '" + name + "'");
  return *f;
}

}  // namespace tdk::driver
