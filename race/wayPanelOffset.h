#pragma once
// A road marking whose texture scrolls along the road; refreshed every second frame.

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/renderer.h"

namespace tdk {

class wayPanelOffset : public Behaviour<wayPanelOffset> {
 public:
  static constexpr std::string_view kTypeName = "wayPanelOffset";
  static void Bind(Binder<wayPanelOffset>& b);

  float scrollSpeed = 0.5f;  ///< texture widths per second
  Ref<Renderer> rend;        ///< the object's renderer, taken at start

  /// The texture that scrolls.
  static constexpr std::string_view kTexture = "_MainTex";

  void Start() override;
  /// On even frames: the texture's offset becomes (−time × scrollSpeed, 0).
  void Update() override;
};

}  // namespace tdk
