// Track files: malformed ones are refused with the reason in the log; the shipped maps load
// with their own lengths; the road is solid ground under the whole line with barriers along
// both edges that meet at every corner.

#include <gtest/gtest.h>

#include <fstream>

#include "content/road.h"
#include "content/track.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

class TrackData : public HeadlessWorld {
 protected:
  TrackData() : HeadlessWorld("track-data") {}
  std::optional<Track> Load(const std::string& text) {
    std::ofstream(file_) << text;
    return LoadTrack(file_, log);
  }
  std::filesystem::path file_ = dir / "track.json";
};

TEST_F(TrackData, MalformedFilesAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {R"([1, 2])", "not a JSON object"},
      {R"({"segments": [{"straight": 100}]})", "no start [x, z]"},
      {R"({"start": [0, "a"], "segments": [{"straight": 100}]})", "no start [x, z]"},
      {R"({"start": [0, 0]})", "no segments"},
      {R"({"start": [0, 0], "segments": [{"bend": 3}]})", "neither"},
      {R"({"start": [0, 0], "segments": [{"straight": 0}]})", "longer than 0"},
      {R"({"start": [0, 0], "segments": [{"turn": 90}]})", "neither"},
      {R"({"start": [0, 0], "segments": [{"turn": 90, "radius": -5}]})", "angle and a radius"},
      {R"({"start": [0, 0], "width": -2, "segments": [{"straight": 100}]})", "positive"},
      {R"({"start": [0, 0], "segments": [{"straight": 10}]})", "fewer than three points"},
      {R"({"kind": "circuit", "start": [0, 0], "segments": [{"straight": 100},
          {"turn": 180, "radius": 30}, {"straight": 90}, {"turn": 180, "radius": 30}]})",
       "does not close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t before = log.Count();
    EXPECT_FALSE(Load(c.text).has_value());
    const auto lines = log.Since(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
  }
}

TEST_F(TrackData, EachMapHasItsOwnShapeAndLength) {
  struct Case {
    const char* file;
    bool circuit;
    float length;  // metres of the racing line (a circuit: a lap)
  };
  const Case cases[] = {
      {"istanbul.json", false, 1701.f}, {"newyork.json", false, 1305.f},
      {"alberta.json", true, 1356.f},   {"nuuk.json", false, 1307.f},
      {"sahara.json", false, 1408.f},   {"salvador.json", false, 1347.f},
      {"practice.json", true, 388.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto track = LoadTrack(TrackFolder() / c.file, log);
    ASSERT_TRUE(track.has_value());
    EXPECT_EQ(track->circuit, c.circuit);
    EXPECT_NEAR(track->Length(), c.length, 1.f);
    for (std::size_t i = 0; i + 1 < track->points.size(); ++i) {
      const float apart = (track->points[i + 1] - track->points[i]).Length();
      EXPECT_LE(apart, 40.01f) << "checkpoints " << i << " and " << i + 1;
    }
    // The line ends where the last checkpoint is, and the finish lies just beyond.
    const Vec3 end = c.circuit ? track->points.front() : track->points.back();
    EXPECT_LT((track->At(track->Length())->position - end).Length(), 0.01f);
    EXPECT_FALSE(track->At(track->Length() + 1.f).has_value());
    EXPECT_FALSE(track->At(-1.f).has_value());
  }
}

// True when `p` lies within the solid box of `o` (with `slack` metres to spare).
bool Inside(const GameObject& o, Vec3 p, float slack = 0.01f) {
  const auto* box = o.GetComponent<BoxCollider>();
  const WorldPose pose = o.transform().World();
  const Vec3 local = pose.rotation.Inverse() * (p - pose.position);
  const Vec3 half = box->size * 0.5f;
  return std::fabs(local.x) <= half.x + slack && std::fabs(local.y) <= half.y + slack &&
         std::fabs(local.z) <= half.z + slack;
}

TEST_F(TrackData, TheRoadIsSolidGroundWithBarriersMeetingAtEveryCorner) {
  for (const char* file : {"salvador.json", "alberta.json"}) {
    SCOPED_TRACE(file);
    const auto track = LoadTrack(TrackFolder() / file, log);
    ASSERT_TRUE(track.has_value());
    scenes = {};
    scenes.Add("ROAD", [&](Scene& s) { BuildRoad(s, *track); });
    Start("ROAD");
    const GameObject& ground = Object("Road/Ground");
    const WorldPose groundPose = ground.transform().World();
    EXPECT_FLOAT_EQ(groundPose.position.y + ground.GetComponent<BoxCollider>()->size.y * 0.5f, 0.f);
    const std::vector<Vec3> line = track->Road();
    for (const Vec3& p : line) EXPECT_TRUE(Inside(ground, p + Vec3{0.f, -0.5f, 0.f}));

    const auto& barriers = Object("Road/Barriers").Children();
    const std::size_t stretches = line.size() - 1;
    ASSERT_GE(barriers.size(), 2 * stretches);
    for (const auto& barrier : barriers) {
      const auto* box = barrier->GetComponent<BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->isTrigger) << "solid";
      EXPECT_EQ(barrier->GetComponent<Rigidbody>(), nullptr) << "static";
    }
    // Where two stretches meet, the barrier on the outside of the bend runs on into the next
    // one: the far corner of its face away from the road lies within it.
    for (std::size_t i = 0; i < stretches; ++i) {
      if (i + 1 == stretches && !track->circuit) break;
      const std::size_t next = (i + 1) % stretches;
      for (std::size_t side = 0; side < 2; ++side) {
        const GameObject& a = *barriers[2 * i + side];
        const GameObject& b = *barriers[2 * next + side];
        const WorldPose pose = a.transform().World();
        const Vec3 half = a.GetComponent<BoxCollider>()->size * 0.5f;
        const Vec3 outward = pose.rotation * Vec3{side == 0 ? -1.f : 1.f, 0.f, 0.f};
        if (Dot(outward, b.transform().World().rotation * Vec3{0.f, 0.f, 1.f}) > 1e-3f) continue;
        const Vec3 corner =
            pose.position + pose.rotation * Vec3{0.f, 0.f, half.z} + outward * half.x;
        EXPECT_TRUE(Inside(b, corner, 0.02f)) << "stretches " << i << " and " << next;
      }
    }
  }
}

}  // namespace
}  // namespace tdk::test
