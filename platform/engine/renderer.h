#pragma once
// What the front end draws an object with: one material, its colour and the placement of
// its named textures. Headless keeps the values so the game and the driver can read them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

/// One named texture of a material ("_MainTex") and where it is shifted to.
struct TextureSlot {
  std::string name;  ///< texture property name
  Vec2 offset;       ///< shift in texture widths; scrolling changes it
  static void Bind(RecordBinder<TextureSlot>& b);
};

/// A material: a name, a colour and its textures by name.
struct Material {
  std::string name;                   ///< material id the front end looks up
  Color color;                        ///< tint
  std::vector<TextureSlot> textures;  ///< named textures with their offsets

  /// The offset of texture `texture`; zero when the material has no such texture.
  Vec2 GetTextureOffset(std::string_view texture) const;
  /// Sets the offset of texture `texture`, adding the texture when it is new.
  void SetTextureOffset(std::string_view texture, Vec2 offset);
  static void Bind(RecordBinder<Material>& b);
};

/// Draws its object with `material` (the front end does; headless only keeps it).
class Renderer : public Behaviour<Renderer> {
 public:
  static constexpr std::string_view kTypeName = "Renderer";
  static void Bind(Binder<Renderer>& b);

  Material material;  ///< what the object is drawn with
};

}  // namespace tdk
