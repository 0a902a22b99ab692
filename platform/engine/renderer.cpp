/*
 * Finds and edits a material's texture offsets by a linear search on the slot name, and supplies
 * the bind tables through which a renderer's material, with its colour and texture slots, is read
 * and written by name.
 */
#include "platform/engine/renderer.h"

#include <algorithm>

namespace tdk {

void TextureSlot::Bind(RecordBinder<TextureSlot>& b) {
  b.Field("name", &TextureSlot::name).Field("offset", &TextureSlot::offset);
}

Vec2 Material::GetTextureOffset(std::string_view texture) const {
  auto it = std::find_if(textures.begin(), textures.end(),
                         [&](const TextureSlot& t) { return t.name == texture; });
  return it != textures.end() ? it->offset : Vec2{};
}

void Material::SetTextureOffset(std::string_view texture, Vec2 offset) {
  auto it = std::find_if(textures.begin(), textures.end(),
                         [&](const TextureSlot& t) { return t.name == texture; });
  if (it == textures.end()) {
    // Growing the vector may move the slots, so a pointer or reference to one must not be kept
    // across this call.
    textures.push_back({std::string(texture), offset});
  } else {
    it->offset = offset;
  }
}

void Material::Bind(RecordBinder<Material>& b) {
  b.Field("name", &Material::name)
      .Field("color", &Material::color)
      .Field("textures", &Material::textures);
}

void Renderer::Bind(Binder<Renderer>& b) { b.Field("material", &Renderer::material); }

}  // namespace tdk
