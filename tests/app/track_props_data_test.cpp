// The props of a track file: entries that are malformed or off the track are content
// errors in the log, and the rest of the scene is still built.

#include <gtest/gtest.h>

#include <fstream>

#include "content/track.h"
#include "content/track_props.h"
#include "platform/engine/log.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

class TrackPropsData : public HeadlessWorld {
 protected:
  // The scene is added once, but its builder reads file_ anew whenever it runs, so a case is set
  // up by writing the file before Start.
  TrackPropsData() : HeadlessWorld("props-data") {
    scenes.Add("TRACK", [this](Scene& s) {
      auto track = LoadTrack(file_, s.GetEngine().log());
      ASSERT_TRUE(track.has_value());
      BuildTrackProps(s, *track, file_, {});
    });
  }
  // The single straight of 100 makes places along the track run from 0 to 100. The stream is a
  // temporary that closes as the statement ends, so the file is written out before a scene reads
  // it.
  void Write(const std::string& props) {
    std::ofstream(file_) << R"({"name": "TEST", "kind": "sprint", "width": 10, "start": [0, 0],
        "segments": [{"straight": 100}], "props": )"
                         << props << "}";
  }
  std::filesystem::path file_ = dir / "track.json";
};

TEST_F(TrackPropsData, MalformedEntriesAreLoggedAndSkipped) {
  struct Case {
    const char* props;
    int errors;
    std::size_t pads;
    std::size_t trucks;
  };
  // In the second case 101 and -1 are off the track, "one" and "left" are no numbers and 7 is no
  // object: five errors, no pad. At 100, the very end, a pad still stands. The truck with speed
  // "fast" costs one error yet is built, and pads or props of the wrong type give none.
  const Case cases[] = {
      {R"({"pads": [{"at": 10}], "trucks": [{"at": 0, "side": 1, "speed": 5}]})", 0, 1, 1},
      {R"({"pads": [{"at": 101}, {"at": -1}, {"at": "one"}, {"at": 10, "side": "left"}, 7]})", 5, 0,
       0},
      {R"({"pads": [{"at": 100}], "trucks": [{"at": 50, "speed": "fast"}]})", 1, 1, 1},
      {R"({"pads": "everywhere"})", 0, 0, 0},
      {R"([1, 2])", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.props);
    Write(c.props);
    // The log keeps the lines of earlier cases, so only those past this count are looked at.
    const std::size_t before = log.Count();
    Start("TRACK", 2);
    int errors = 0;
    for (const LogLine& line : log.Since(before)) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(engine->FindGameObjectsWithTag("speedup").size(), c.pads);
    std::size_t trucks = 0;
    for (const auto& o : Object("Props").Children())
      trucks += o->GetComponentByName("Truck") != nullptr ? 1 : 0;
    EXPECT_EQ(trucks, c.trucks);
    // The finish still gets its flyer and wall.
    EXPECT_NE(engine->FindWithTag("finishObjCar"), nullptr);
    EXPECT_NE(engine->FindWithTag("Player"), nullptr);
  }
}

}  // namespace
}  // namespace tdk::test
