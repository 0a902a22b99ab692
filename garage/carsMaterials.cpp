/*
 * Swaps the material on the showroom car's mesh renderer; the seven bound colour methods all go
 * through Paint with a fixed index into carmat.
 */
#include "garage/carsMaterials.h"

namespace tdk {

void carsMaterials::Bind(Binder<carsMaterials>& b) {
  b.Field("carmat", &carsMaterials::carmat)
      .Field("car", &carsMaterials::car)
      .Method("Red", &carsMaterials::Red)
      .Method("Green", &carsMaterials::Green)
      .Method("Blue", &carsMaterials::Blue)
      .Method("Orange", &carsMaterials::Orange)
      .Method("Purple", &carsMaterials::Purple)
      .Method("White", &carsMaterials::White)
      .Method("Black", &carsMaterials::Black);
}

void carsMaterials::Paint(std::size_t index) {
  // A list with fewer than seven materials leaves the later buttons without effect instead of
  // reading past its end.
  if (index >= carmat.size() || car == nullptr) return;
  if (auto* body = car->GetComponent<kit::MeshRenderer>()) body->material = carmat[index];
}

}  // namespace tdk
