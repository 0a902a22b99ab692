#pragma once
// The banner advert's place in a scene. Banners are not shown in this game; the component
// only marks where the scene author left room for one.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class AdsBanner : public Behaviour<AdsBanner> {
 public:
  static constexpr std::string_view kTypeName = "AdsBanner";
  static void Bind(Binder<AdsBanner>& b);
};

}  // namespace tdk
