#pragma once
// The objects and components a request names.
//
// A target names one object: {"path"}, {"tag"}, {"name"} or {"component"}; active objects
// only unless it says "inactive": true; the "nth" match in tree order (0-based), else the
// first.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/reflection.h"

namespace tdk::driver {

/// The object `target` names, nullptr when none matches.
GameObject* Resolve(Engine& engine, const Json& target);
/// The object `target` names; refused when none matches.
GameObject& NeedObject(Engine& engine, const Json& target);
/// The object at the request's "path", hidden ones too; refused when none is there.
GameObject& NeedPath(Engine& engine, const Json& request);
/// The component of a get/set/call: on the request's "target", or the first of its type
/// anywhere (active objects before hidden ones).
Component& NeedComponent(Engine& engine, const Json& request);
/// The target's Transform when the request's "component" is "Transform" (which needs a
/// target), else nullptr: every object's Transform is reached as a component of that name.
Transform* TransformOf(Engine& engine, const Json& request);
/// The Transform's field called `name`; refused when it has none.
const FieldInfo& NeedTransformField(const std::string& name);

}  // namespace tdk::driver
