#pragma once
// How each scene looks, as data: sun, sky, fog, ground, road colours and the style of the
// buildings beside the road.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"
#include "platform/render/mesh.h"

namespace tdk::render {

/// The look of one scene.
struct Theme {
  Rgb sky{0.42f, 0.62f, 0.9f};      ///< overhead
  Rgb horizon{0.8f, 0.86f, 0.92f};  ///< at the horizon
  Rgb fog{0.8f, 0.86f, 0.92f};      ///< colour far things fade to
  float fogDensity = 0.004f;        ///< per metre
  Rgb ground{0.36f, 0.5f, 0.3f};    ///< land around the road
  Rgb road{0.24f, 0.24f, 0.26f};    ///< asphalt
  Rgb marking{0.95f, 0.95f, 0.9f};  ///< lane lines
  Rgb barrier{0.85f, 0.2f, 0.2f};   ///< crash barriers
  Rgb prop{0.6f, 0.6f, 0.62f};      ///< solid boxes of the scene
  std::string style;                ///< scenery generator ("domes", "towers", ...); empty: none
  std::string track;                ///< file of the road drawn through the scene; empty: none
  std::vector<Rgb> palette;         ///< building colours the style picks from
  float density = 1.f;              ///< scenery items per roadside slot
  Rgb sun{0.7f, 0.67f, 0.62f};      ///< sunlight on a face turned to the sun
  float sunHeight = 50.f;           ///< degrees above the horizon
  float sunTurn = 150.f;            ///< degrees round from +z towards +x
  float skyLight = 0.6f;            ///< share of the sky and ground colours lighting every face
};

/// Themes by scene name.
class ThemeBook {
 public:
  /// Reads the themes file; nullopt and a message in `error` when it is missing or malformed.
  static std::optional<ThemeBook> Load(const std::filesystem::path& file, std::string& error);
  /// Builds from parsed JSON (see content/data/themes.json for the shape).
  static std::optional<ThemeBook> FromJson(const Json& json, std::string& error);

  /// The theme of a scene (any letter case); the default theme for other names.
  const Theme& For(std::string_view scene) const;

 private:
  Theme fallback_;
  std::map<std::string, Theme> scenes_;  // by upper-case name
};

}  // namespace tdk::render
