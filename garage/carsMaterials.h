#pragma once
// The garage's paint buttons: each puts one of seven materials on the showroom car body.
// The colour is not stored; it lasts until the scene is left.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/kit/showroom.h"

namespace tdk {

class carsMaterials : public Behaviour<carsMaterials> {
 public:
  static constexpr std::string_view kTypeName = "carsMaterials";
  static void Bind(Binder<carsMaterials>& b);

  std::vector<kit::Material> carmat;  ///< red, green, blue, orange, purple, white, black
  Ref<GameObject> car;                ///< the showroom car body, drawn by its mesh renderer

  void Red() { Paint(0); }
  void Green() { Paint(1); }
  void Blue() { Paint(2); }
  void Orange() { Paint(3); }
  void Purple() { Paint(4); }
  void White() { Paint(5); }
  void Black() { Paint(6); }

 private:
  void Paint(std::size_t index);
};

}  // namespace tdk
