/*
 * Drifts its object steadily at a velocity exposed through the binder.
 */
#include "platform/kit/rig_animation.h"

#include "platform/engine/engine.h"

namespace tdk::kit {

void RigAnimation::Bind(Binder<RigAnimation>& b) { b.Field("velocity", &RigAnimation::velocity); }

// Scaling by frame time keeps speed independent of frame rate.
void RigAnimation::Update() { transform().Translate(velocity * engine().time().deltaTime()); }

}  // namespace tdk::kit
