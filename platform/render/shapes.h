#pragma once
// The shapes a visual component names: unit boxes, ground, pads, the finish arch, the podium,
// the turntable, stands, people. Cars are the car models'.

#include "platform/engine/visual.h"
#include "platform/render/mesh.h"

namespace tdk::render {

/// The shape about the object's origin, before the visual's size; empty for a car. Parts in
/// white take the visual's colour, the others keep their own.
MeshBuilder BuildShape(VisualShape shape);

}  // namespace tdk::render
