#pragma once
// The driver's ops by name, each answered by a small handler; the handlers live in files by
// the family of commands they belong to.

#include <span>
#include <string_view>

#include "app/driver/session.h"
#include "platform/engine/json.h"

namespace tdk::driver {

/// Carries out one request and returns its answer; refuses by throwing `Refusal`.
using OpHandler = Json (*)(Session& session, const Json& request);

/// One op of the protocol and its handler.
struct Op {
  std::string_view name;
  OpHandler handler;
};

/// hello, engine, seed, screenshot, quit.
std::span<const Op> SessionOps();
/// scene, load, step, wait, until.
std::span<const Op> SceneOps();
/// tree, find, get, set, call, trigger, collision.
std::span<const Op> ObjectOps();
/// press, type, slide, toggle, buttons, widget, hit.
std::span<const Op> WidgetOps();
/// key, axis, touch, text.
std::span<const Op> InputOps();
/// store.get, store.set, store.dump, file, file.write.
std::span<const Op> DataOps();
/// events, log, net, sdk.
std::span<const Op> ServiceOps();

/// The handler of `op`; nullptr when the protocol has no such op.
OpHandler FindOp(std::string_view op);

}  // namespace tdk::driver
