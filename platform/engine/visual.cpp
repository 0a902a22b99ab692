/*
 * Registers the public fields of Visual under string names, so that reflection can reach an
 * object's look by those names.
 */
#include "platform/engine/visual.h"

namespace tdk {

void Visual::Bind(Binder<Visual>& b) {
  b.Field("shape", &Visual::shape)
      .Field("material", &Visual::material)
      .Field("color", &Visual::color)
      .Field("layer", &Visual::layer)
      .Field("size", &Visual::size)
      .Field("center", &Visual::center)
      .Field("body", &Visual::body)
      .Field("paint", &Visual::paint);
}

}  // namespace tdk
