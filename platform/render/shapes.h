#pragma once
// The named shapes the themes map scene objects to: unit boxes, ground, pads, the finish
// arch, the podium, the turntable, people.

#include <string_view>

#include "platform/render/mesh.h"

namespace tdk::render {

/// The shape called `name`, about the object's origin, before the object's scale; an empty
/// builder for an unknown name. Shapes in white take the object's colour.
MeshBuilder BuildShape(std::string_view name);

}  // namespace tdk::render
