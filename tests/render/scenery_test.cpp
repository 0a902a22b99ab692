// The still scenery: the road follows its authored line, and nothing of a style stands on any
// part of the road, on every track of the game.

#include "platform/render/scenery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "content/track.h"
#include "platform/engine/log.h"

namespace tdk::render {
namespace {

// Checks the geometry of the generated road and scenery by distances on the ground, ignoring
// height. SmoothRoad turns authored points into closely spaced samples, and these then stand for
// the road when the vertices from BuildScenery are measured against it. The tests cover the line
// itself, repeatable building from a seed, a clear road on each listed track in each listed style,
// and a scene with no road.
float FlatDistance(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  d.y = 0.f;
  return d.Length();
}

TEST(SmoothRoad, PassesThroughTheAuthoredPointsAndClosesALoop) {
  const RoadLine sprint{{{0, 0, 0}, {0, 0, 40}, {30, 0, 80}}, 10.f, false};
  const auto samples = SmoothRoad(sprint, 8.f);
  for (const Vec3& p : sprint.points) {
    float best = 1e9f;
    // The distance to the nearest sample: some sample must fall on each authored point, or the
    // curve has cut a corner.
    for (const Vec3& s : samples) best = std::min(best, FlatDistance(p, s));
    EXPECT_LT(best, 1e-3f);
  }
  // The end must match exactly, as an open road would otherwise stop short of its last point.
  EXPECT_EQ(samples.back(), sprint.points.back());
  for (std::size_t i = 1; i < samples.size(); ++i)
    EXPECT_LE(FlatDistance(samples[i - 1], samples[i]), 12.f);

  RoadLine loop = sprint;
  loop.loop = true;
  const auto ring = SmoothRoad(loop, 8.f);
  EXPECT_GT(ring.size(), samples.size());  // the closing stretch back to the start
  // The ring need not repeat its first sample, only end within one step of it.
  EXPECT_LE(FlatDistance(ring.back(), ring.front()), 12.f);
}

TEST(BuildScenery, TheSameSeedBuildsTheSameScenery) {
  Theme theme;
  theme.style = "towers";
  const RoadLine road{{{0, 0, 0}, {0, 0, 100}, {60, 0, 160}}, 12.f, false};
  const auto a = BuildScenery(theme, road, 5), b = BuildScenery(theme, road, 5);
  ASSERT_EQ(a.solid.Vertices().size(), b.solid.Vertices().size());
  // Compared byte by byte. The sizes are asserted equal first, so the comparison stays inside both
  // arrays.
  EXPECT_EQ(0, std::memcmp(a.solid.Vertices().data(), b.solid.Vertices().data(),
                           a.solid.Vertices().size() * sizeof(Vertex)));
  // Asks only that another seed builds something, not that the result differs.
  EXPECT_NE(BuildScenery(theme, road, 6).solid.Vertices().size(), 0u);
}

TEST(BuildScenery, NothingOfAnyStyleStandsOnTheRoad) {
  Log log;
  log.SetEcho(false);
  const char* tracks[] = {"istanbul.json", "newyork.json",  "alberta.json", "nuuk.json",
                          "sahara.json",   "salvador.json", "practice.json"};
  const char* styles[] = {"domes", "towers", "forest", "snow", "dunes", "houses"};
  for (const char* file : tracks) {
    const auto track = LoadTrack(TrackFolder() / file, log);
    ASSERT_TRUE(track.has_value()) << file;
    const RoadLine road{track->points, track->width, track->circuit};
    // The road's samples by 32 m cells, so a point is checked against its neighbours only.
    std::map<std::pair<int, int>, std::vector<Vec3>> cells;
    const auto cellOf = [](float x, float z) {
      // Floor and not a plain cast, which rounds towards zero and would put -5 and 5 in the same
      // cell: -5 / 32 must give cell -1.
      return std::pair{static_cast<int>(std::floor(x / 32.f)),
                       static_cast<int>(std::floor(z / 32.f))};
    };
    for (const Vec3& s : SmoothRoad(road, 4.f)) cells[cellOf(s.x, s.z)].push_back(s);
    for (const char* style : styles) {
      SCOPED_TRACE(std::string(file) + " " + style);
      Theme theme;
      theme.style = style;
      const auto built = BuildScenery(theme, road, 1);
      int over = 0;
      // Above the barriers' height only the style's items stand.
      for (const Vertex& v : built.solid.Vertices()) {
        if (v.py <= 1.f) continue;
        float nearest = 1e9f;
        const auto [cx, cz] = cellOf(v.px, v.pz);
        // The nine cells around a vertex hold every sample within 32 m of it, which is enough
        // while half the road's width plus 2 stays below 32.
        for (int dx = -1; dx <= 1; ++dx)
          for (int dz = -1; dz <= 1; ++dz) {
            const auto it = cells.find({cx + dx, cz + dz});
            if (it == cells.end()) continue;
            for (const Vec3& s : it->second)
              nearest = std::min(nearest, FlatDistance({v.px, v.py, v.pz}, s));
          }
        // The distance is from the centre line, so a road 12 wide must be clear for 6 + 2 = 8 on
        // either side. A vertex with no sample near keeps 1e9 and passes.
        if (nearest < track->width * 0.5f + 2.f) ++over;
      }
      // Vertices are counted and checked once, so a bad style gives one failure with its number
      // and not one for each vertex.
      EXPECT_EQ(over, 0);
    }
  }
}

TEST(BuildScenery, WithoutARoadTheStyleStandsRoundTheOrigin) {
  Theme theme;
  // The count for a theme with no style set is the baseline, so a larger count shows that the
  // houses were really added.
  const std::size_t bare = BuildScenery(theme, std::nullopt, 1).solid.Vertices().size();
  theme.style = "houses";
  const auto built = BuildScenery(theme, std::nullopt, 1);
  EXPECT_GT(built.solid.Vertices().size(), bare);
  for (const Vertex& v : built.solid.Vertices()) {
    // Low vertices are passed over, so only what rises above 0.5 has to keep its distance from the
    // origin.
    if (v.py > 0.5f) {
      EXPECT_GT(FlatDistance({v.px, 0, v.pz}, {}), 20.f);  // clear of the stand
    }
  }
}

}  // namespace
}  // namespace tdk::render
