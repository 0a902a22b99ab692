/*
 * Registers no fields or methods; the cast silences the unused-parameter warning.
 */
#include "modes/carTransformArena.h"

namespace tdk {

void carTransformArena::Bind(Binder<carTransformArena>& b) { (void)b; }

}  // namespace tdk
