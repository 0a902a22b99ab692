/*
 * Reads the looks of scenes from JSON and hands them out by scene name, whatever its case. `Load`
 * reads and parses the file, then `FromJson` fills the default theme before the scenes, because
 * each scene starts as a copy of it. The first member of a wrong kind ends the reading with a
 * message in `error` and no book.
 */
#include "platform/render/theme.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tdk::render {

namespace {

// Applied both when a scene is stored and when it is looked up, so the two must keep using the
// same folding. The cast to unsigned char is needed because toupper is undefined for negative
// values.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Leaves `out` untouched when it returns false. Clamping comes before the narrowing to a byte: 300
// becomes 255, where the cast alone would wrap it to 44.
bool ReadColour(const Json& j, Rgb& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& v : j)
    if (!v.is_number()) return false;
  out = Rgb::From({static_cast<std::uint8_t>(std::clamp(j[0].get<int>(), 0, 255)),
                   static_cast<std::uint8_t>(std::clamp(j[1].get<int>(), 0, 255)),
                   static_cast<std::uint8_t>(std::clamp(j[2].get<int>(), 0, 255)), 255});
  return true;
}

// Fills `theme` from the members present; false (with `error`) on a member of the wrong kind.
bool ReadTheme(const Json& j, const std::string& where, Theme& theme, std::string& error) {
  // Members are written as they are read, so a false return can leave `theme` partly filled;
  // `FromJson` then drops the whole book.
  if (!j.is_object()) {
    error = where + " is not an object";
    return false;
  }
  const std::pair<const char*, Rgb*> colours[] = {
      {"sky", &theme.sky},         {"horizon", &theme.horizon}, {"fog", &theme.fog},
      {"ground", &theme.ground},   {"road", &theme.road},       {"marking", &theme.marking},
      {"barrier", &theme.barrier}, {"prop", &theme.prop},       {"sun", &theme.sun}};
  for (const auto& [name, slot] : colours) {
    // An absent member keeps the value the theme came with, which for a scene is the default's.
    if (j.contains(name) && !ReadColour(j[name], *slot)) {
      error = where + "." + name + " is not an [r, g, b] colour";
      return false;
    }
  }
  for (const auto& [name, slot] :
       {std::pair{"fogDensity", &theme.fogDensity}, std::pair{"density", &theme.density},
        std::pair{"sunHeight", &theme.sunHeight}, std::pair{"sunTurn", &theme.sunTurn},
        std::pair{"skyLight", &theme.skyLight}}) {
    if (!j.contains(name)) continue;
    // The kind is tested first, since `get` must not run on a text or an object. Zero passes,
    // negative numbers do not.
    if (!j[name].is_number() || j[name].get<float>() < 0.f) {
      error = where + "." + name + " is not a number of at least 0";
      return false;
    }
    *slot = j[name].get<float>();
  }
  for (const auto& [name, slot] :
       {std::pair{"style", &theme.style}, std::pair{"track", &theme.track}}) {
    if (!j.contains(name)) continue;
    if (!j[name].is_string()) {
      error = where + "." + name + " is not a text";
      return false;
    }
    *slot = j[name].get<std::string>();
  }
  if (j.contains("palette")) {
    // A palette replaces the inherited one instead of adding to it: a scene listing two colours
    // ends up with two, and an empty list leaves none.
    theme.palette.clear();
    for (const Json& c : j["palette"]) {
      Rgb colour;
      if (!ReadColour(c, colour)) {
        error = where + ".palette holds something other than [r, g, b] colours";
        return false;
      }
      theme.palette.push_back(colour);
    }
  }
  return true;
}

}  // namespace

std::optional<ThemeBook> ThemeBook::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto json = ParseJson(text.str());
  if (!json) {
    error = file.string() + " is not JSON";
    return std::nullopt;
  }
  return FromJson(*json, error);
}

std::optional<ThemeBook> ThemeBook::FromJson(const Json& json, std::string& error) {
  if (!json.is_object()) {
    error = "the themes are not an object";
    return std::nullopt;
  }
  ThemeBook book;
  // Has to run before the scenes are read, as they copy `fallback_`. Without a "default" member it
  // keeps the initial values of `Theme`.
  if (json.contains("default") && !ReadTheme(json["default"], "default", book.fallback_, error))
    return std::nullopt;
  if (json.contains("scenes")) {
    if (!json["scenes"].is_object()) {
      error = "scenes is not an object";
      return std::nullopt;
    }
    for (const auto& [name, entry] : json["scenes"].items()) {
      Theme theme = book.fallback_;  // a scene names only what differs
      if (!ReadTheme(entry, "scenes." + name, theme, error)) return std::nullopt;
      book.scenes_.emplace(Upper(name), std::move(theme));
    }
  }
  return book;
}

const Theme& ThemeBook::For(std::string_view scene) const {
  const auto it = scenes_.find(Upper(scene));
  // A scene without an entry gets the default theme. Either way the reference points into the book
  // and is valid only while the book lives.
  return it == scenes_.end() ? fallback_ : it->second;
}

}  // namespace tdk::render
