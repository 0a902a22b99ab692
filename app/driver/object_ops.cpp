// Objects and their components: tree, find, get, set, call, trigger, collision.

#include <array>
#include <vector>

#include "app/driver/op_table.h"
#include "app/driver/request.h"
#include "app/driver/targets.h"
#include "app/driver/values.h"

namespace tdk::driver {

namespace {

Json Tree(Session& session, const Json& request) {
  // Inactive objects are listed only on request; without the key the answer covers the active
  // ones.
  const bool inactive = request.value("inactive", false);
  Json objects = Json::array();
  session.engine.ForEachObject(inactive, [&](GameObject& o) {
    Json types = Json::array();
    for (const auto& c : o.Components()) types.push_back(std::string(c->Info().Name()));
    objects.push_back({{"path", o.Path()},
                       {"name", o.Name()},
                       {"tag", o.Tag()},
                       {"activeSelf", o.ActiveSelf()},
                       {"activeInHierarchy", o.ActiveInHierarchy()},
                       {"components", types}});
    return true;
  });
  Json ok = Ok();
  ok["objects"] = objects;
  return ok;
}

// A "tag" takes precedence, and "name" is then not read at all. The name search visits active
// objects only, so an object that tree lists with "inactive" can be absent here. No match answers
// an empty list, not a refusal.
Json Find(Session& session, const Json& request) {
  Engine& engine = session.engine;
  Json paths = Json::array();
  if (request.contains("tag")) {
    for (GameObject* o : engine.FindGameObjectsWithTag(NeedText(request, "tag")))
      paths.push_back(o->Path());
  } else {
    const std::string name = NeedText(request, "name");
    engine.ForEachObject(false, [&](GameObject& o) {
      if (o.Name() == name) paths.push_back(o.Path());
      return true;
    });
  }
  Json ok = Ok();
  ok["paths"] = paths;
  return ok;
}

Json Get(Session& session, const Json& request) {
  const std::string field = NeedText(request, "field");
  Json ok = Ok();
  // A transform's fields come from a table of their own, so this must be settled before the
  // component lookup; a null here means the request targets some other component.
  if (Transform* t = TransformOf(session.engine, request)) {
    ok["value"] = ValueJson(NeedTransformField(field).get(t));
    return ok;
  }
  Component& c = NeedComponent(session.engine, request);
  auto value = GetField(c, field);
  if (!value) throw Refusal(std::string(c.Info().Name()) + " has no field '" + field + "'");
  ok["value"] = ValueJson(*value);
  return ok;
}

Json Set(Session& session, const Json& request) {
  const std::string field = NeedText(request, "field");
  // Converted before the target is looked up, so a value that cannot be read is refused with
  // nothing changed.
  const Value value = ValueFromJson(session.engine, Need(request, "value"));
  if (Transform* t = TransformOf(session.engine, request)) {
    const FieldInfo& f = NeedTransformField(field);
    // A table entry without a setter marks a read-only field. This has to be tested before the
    // call below, whose false result means instead that the value's kind does not fit.
    if (!f.set) throw Refusal("Transform." + field + " is read-only");
    if (!f.set(t, value))
      throw Refusal(std::string("value (") + value.KindName() + ") does not fit Transform." +
                    field);
    return Ok();
  }
  Component& c = NeedComponent(session.engine, request);
  // SetField hands back an error text on failure and nothing on success, hence the throw when it
  // holds something.
  if (auto error = SetField(c, field, value)) throw Refusal(*error);
  return Ok();
}

Json Call(Session& session, const Json& request) {
  const std::string method = NeedText(request, "method");
  std::vector<Value> args;
  // Missing "args" means a call without arguments. All are converted, in the order given, before
  // the method runs, so a bad one leaves the method uncalled.
  if (auto it = request.find("args"); it != request.end()) {
    if (!it->is_array()) throw Refusal("\"args\" must be a list");
    for (const Json& a : *it) args.push_back(ValueFromJson(session.engine, a));
  }
  Component& c = NeedComponent(session.engine, request);
  const CallResult r = CallMethod(c, method, args);
  if (!r.ok) throw Refusal(r.error);
  Json ok = Ok();
  // "result" is present only when the method gave one back; otherwise the answer is just the ok.
  if (r.result) ok["result"] = ValueJson(*r.result);
  return ok;
}

Json Trigger(Session& session, const Json& request) {
  Engine& engine = session.engine;
  GameObject& car = NeedObject(engine, Need(request, "car"));
  GameObject& volume = NeedObject(engine, Need(request, "volume"));
  // Only the entering phase is delivered; a request cannot ask for another one.
  engine.DeliverTrigger(car, volume, TriggerPhase::Enter);
  return Ok();
}

Json Collision(Session& session, const Json& request) {
  Engine& engine = session.engine;
  GameObject& a = NeedObject(engine, Need(request, "object"));
  GameObject& b = NeedObject(engine, Need(request, "other"));
  // Without "relativeSpeed" the collision is delivered at speed 0.
  const float speed = request.contains("relativeSpeed")
                          ? static_cast<float>(NeedNumber(request, "relativeSpeed"))
                          : 0.f;
  engine.DeliverCollision(a, b, speed);
  return Ok();
}

constexpr std::array kOps{Op{"tree", Tree},
                          Op{"find", Find},
                          Op{"get", Get},
                          Op{"set", Set},
                          Op{"call", Call},
                          Op{"trigger", Trigger},
                          Op{"collision", Collision}};

}  // namespace

// The span only views kOps, which stays valid because the table lives as long as the program.
std::span<const Op> ObjectOps() { return kOps; }

}  // namespace tdk::driver
