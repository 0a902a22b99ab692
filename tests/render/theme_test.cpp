// The themes as data: what a file must hold, what a scene falls back to, and the game's own
// themes file against the maps of the build.

#include "platform/render/theme.h"

#include <gtest/gtest.h>

#include <set>

#include "content/race_scene.h"
#include "platform/engine/log.h"

namespace tdk::render {
namespace {

// Feeds theme books from inline JSON and from the game's own file, then checks the error texts,
// the fallback between themes and the match with the race maps. Parse dereferences the result of
// ParseJson, so its text must be well-formed JSON; the malformed cases are wrong in shape, not in
// syntax.
std::optional<ThemeBook> Parse(const char* text, std::string& error) {
  return ThemeBook::FromJson(*ParseJson(text), error);
}

TEST(ThemeBook, RejectsMalformedThemes) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"([])", "the themes are not an object"},
      {R"({"default": 3})", "default is not an object"},
      {R"({"scenes": {"A": {"sky": [1, 2]}}})", "scenes.A.sky is not an [r, g, b] colour"},
      {R"({"scenes": {"A": {"fog": "grey"}}})", "scenes.A.fog is not an [r, g, b] colour"},
      {R"({"scenes": {"A": {"fogDensity": -1}}})",
       "scenes.A.fogDensity is not a number of at least 0"},
      {R"({"scenes": {"A": {"style": 4}}})", "scenes.A.style is not a text"},
      {R"({"scenes": {"A": {"palette": [[1, 2, 3], 5]}}})",
       "scenes.A.palette holds something other than [r, g, b] colours"},
      {R"({"scenes": []})", "scenes is not an object"},
      {R"({"scenes": {"A": {"sun": 1}}})", "scenes.A.sun is not an [r, g, b] colour"},
      {R"({"scenes": {"A": {"sunHeight": -5}}})",
       "scenes.A.sunHeight is not a number of at least 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(Parse(c.json, error).has_value());
    // The whole message is compared, including the path to the bad value, such as scenes.A.sky.
    EXPECT_EQ(error, c.error);
  }
}

TEST(ThemeBook, ScenesNameOnlyWhatDiffersFromTheDefault) {
  std::string error;
  const auto book = Parse(R"({"default": {"ground": [10, 20, 30], "style": "towers"},
                              "scenes": {"Nuuk": {"ground": [255, 255, 255], "sunHeight": 12}}})",
                          error);
  ASSERT_TRUE(book.has_value()) << error;
  EXPECT_FLOAT_EQ(book->For("NUUK").ground.r, 1.f);  // any letter case
  EXPECT_EQ(book->For("nuuk").style, "towers");      // kept from the default
  // Colour bytes are scaled to 0..1, so 30 becomes about 0.118 and 255 becomes 1.
  EXPECT_FLOAT_EQ(book->For("elsewhere").ground.b, 30.f / 255.f);
  EXPECT_FLOAT_EQ(book->For("Nuuk").sunHeight, 12.f);
  // Neither the default nor a scene sets it here, so the value built into Theme remains.
  EXPECT_FLOAT_EQ(book->For("elsewhere").sunHeight, Theme{}.sunHeight);
}

TEST(ThemeBook, TheGameThemesDrawEachMapOnItsOwnRoadInItsOwnStyle) {
  std::string error;
  const auto book =
      ThemeBook::Load(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "themes.json", error);
  ASSERT_TRUE(book.has_value()) << error;
  std::set<std::string> styles;
  for (const RaceMap& map : RaceMaps()) {
    SCOPED_TRACE(map.scene);
    EXPECT_EQ(book->For(map.scene).track, map.trackFile);
    styles.insert(book->For(map.scene).style);
  }
  // A set drops duplicates, so the sizes agree only if no two maps share a style.
  EXPECT_EQ(styles.size(), RaceMaps().size());
  // One map without a style would still count as distinct above, so the empty name is ruled out
  // separately.
  EXPECT_FALSE(styles.contains(""));
}

}  // namespace
}  // namespace tdk::render
