/*
 * Turns a JSON track file into a centre line of points and answers questions about places along
 * it. LoadTrack drives the file's segments from the start with a running position and heading,
 * appending a point per piece and refusing the file at the first fault it finds. Length, At,
 * Finish and Road all work from those points, taking directions from Heading. A loaded circuit
 * holds its first point just once, so the stretch from last point back to first is implied and
 * each method adds it by wrapping round.
 */
#include "content/track.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace tdk {

namespace {

constexpr float kRadiansPerDegree = 0.0174532925f;
// Checkpoints lie at most this far apart on straights, and arcs are cut into chords short
// enough for the drivers to read their radius back.
constexpr float kStraightStep = 40.f;
constexpr float kMaxChord = 18.f;
constexpr float kMaxArcStep = 15.f;  // degrees
// How near a circuit's last point must come to its first, in place and direction.
// The finish or lap line lies this far past the checkpoint the cars count there.
constexpr float kLineBehind = 5.f;
constexpr float kClosure = 2.f, kClosureDegrees = 3.f;

// Heading 0 gives {0, 0, 1} and 90 gives {1, 0, 0}. The height is 0, so steps built from it keep
// the centre line level.
Vec3 Forward(float headingDegrees) {
  const float h = headingDegrees * kRadiansPerDegree;
  return {std::sin(h), 0.f, std::cos(h)};
}

float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// A missing key and a value that is not a number look the same here, which lets LoadTrack tell the
// segment kinds apart by trying their keys.
std::optional<float> Member(const Json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  return it->get<float>();
}

}  // namespace

std::filesystem::path TrackFolder() {
  return std::filesystem::path(TDK_CONTENT_DIR) / "data" / "tracks";
}

// Expects i below points.size(). The last point has no next one: of five points, point 4 looks
// towards point 0 on a circuit, but repeats the direction from 3 to 4 on a sprint.
Vec3 Track::Heading(std::size_t i) const {
  if (points.size() < 2) return {0.f, 0.f, 1.f};
  std::size_t from = i;
  std::size_t to = i + 1;
  if (to >= points.size()) {
    if (circuit) {
      to = 0;
    } else {
      from = i - 1;
      to = i;
    }
  }
  const Vec3 d = points[to] - points[from];
  const float len = d.Length();
  // Two points in the same place have no direction; +z stands in rather than a division by zero.
  return len > 0.f ? d * (1.f / len) : Vec3{0.f, 0.f, 1.f};
}

float Track::Length() const {
  float length = 0.f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) length += Flat(points[i + 1] - points[i]);
  if (circuit && points.size() > 1) length += Flat(points.front() - points.back());
  return length;
}

std::optional<TrackPose> Track::At(float metres) const {
  // The empty case has to leave first, as points.size() - 1 below is unsigned and would wrap.
  if (points.empty() || metres < 0.f || metres > Length()) return std::nullopt;
  const std::size_t segments = circuit ? points.size() : points.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vec3 a = points[i];
    const Vec3 b = points[(i + 1) % points.size()];
    const float length = Flat(b - a);
    // The last stretch takes whatever is left, so rounding in the subtractions cannot run past the
    // end, and t is capped at 1. With stretches of 40 m, 50 m leaves 10 on the second, so t =
    // 0.25.
    if (metres <= length || i + 1 == segments) {
      const float t = length > 0.f ? std::min(metres / length, 1.f) : 0.f;
      return TrackPose{a + (b - a) * t, Heading(i)};
    }
    metres -= length;
  }
  // Reached only by a sprint of a single point, which has no stretches to search.
  return TrackPose{points.front(), Heading(0)};
}

TrackPose Track::Finish() const {
  if (circuit) return {points.front() + Heading(0) * kLineBehind, Heading(0)};
  const Vec3 end = Heading(points.size() - 1);
  return {points.back() + end * kLineBehind, end};
}

std::vector<Vec3> Track::Road() const {
  std::vector<Vec3> road;
  if (points.empty()) return road;
  if (circuit) {
    road = points;
    road.push_back(points.front());
    return road;
  }
  road.push_back(points.front() - Heading(0) * runIn);
  road.insert(road.end(), points.begin(), points.end());
  road.push_back(points.back() + Heading(points.size() - 1) * runOff);
  return road;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  // The stream is tested after the read; a file that could not be opened has left it failed.
  return in ? ParseJson(text.str()) : std::nullopt;
}

std::optional<Track> LoadTrack(const std::filesystem::path& file, Log& log) {
  const auto json = ReadJsonFile(file);
  auto fail = [&](const std::string& why) -> std::optional<Track> {
    log.Error("Track " + file.string() + ": " + why);
    return std::nullopt;
  };
  if (!json || !json->is_object()) return fail("not a JSON object");
  Track track;
  track.name = json->value("name", "");
  track.circuit = json->value("kind", "") == "circuit";
  track.width = json->value("width", track.width);
  track.runIn = json->value("runIn", track.runIn);
  track.runOff = json->value("runOff", track.runOff);
  if (!(track.width > 0.f) || track.runIn < 0.f || track.runOff < 0.f) {
    return fail("width, runIn and runOff must be positive");
  }
  const auto start = json->find("start");
  if (start == json->end() || !start->is_array() || start->size() != 2 ||
      !(*start)[0].is_number() || !(*start)[1].is_number()) {
    return fail("no start [x, z]");
  }
  Vec3 at{(*start)[0].get<float>(), 0.f, (*start)[1].get<float>()};
  float heading = json->value("heading", 0.f);
  const float startHeading = heading;
  const auto segments = json->find("segments");
  if (segments == json->end() || !segments->is_array()) return fail("no segments");

  track.points.push_back(at);
  for (const Json& s : *segments) {
    if (!s.is_object()) return fail("a segment is not an object");
    if (const auto straight = Member(s, "straight")) {
      if (!(*straight > 0.f)) return fail("a straight must be longer than 0");
      // Rounding up keeps each piece within the limit and gives at least one: 100 m makes 3 pieces
      // of 33.3 m.
      const int pieces = static_cast<int>(std::ceil(*straight / kStraightStep));
      const Vec3 step = Forward(heading) * (*straight / static_cast<float>(pieces));
      for (int k = 0; k < pieces; ++k) track.points.push_back(at = at + step);
    } else if (const auto turn = Member(s, "turn"); turn && Member(s, "radius")) {
      const float radius = *Member(s, "radius");
      if (!(radius > 0.f) || *turn == 0.f) return fail("a turn needs an angle and a radius");
      // The angle whose chord is kMaxChord long. The min keeps asin in its domain for radii under
      // 9 m. Below a radius of about 69 m the 15 degree cap is the tighter limit, above it the
      // chord is.
      const float widest = 2.f * std::asin(std::min(1.f, kMaxChord / (2.f * radius)));
      const float stepDegrees = std::min(kMaxArcStep, widest / kRadiansPerDegree);
      const int pieces = static_cast<int>(std::ceil(std::fabs(*turn) / stepDegrees));
      const float delta = *turn / static_cast<float>(pieces);
      // Chord length for the angle, so the points lie on the arc itself. A 90 degree turn of
      // radius 200 allows 5.16 degrees a step, giving 18 pieces of 5 degrees with chords of 17.4
      // m.
      const float chord = 2.f * radius * std::sin(std::fabs(delta) * 0.5f * kRadiansPerDegree);
      for (int k = 0; k < pieces; ++k) {
        // A chord points midway between the headings at its two ends, hence half of delta before
        // the step and the whole of it after.
        track.points.push_back(at = at + Forward(heading + delta * 0.5f) * chord);
        heading += delta;
      }
    } else {
      return fail("a segment is neither {\"straight\"} nor {\"turn\", \"radius\"}");
    }
  }
  if (track.points.size() < 3) return fail("fewer than three points");
  if (track.circuit) {
    const float off = Flat(track.points.back() - track.points.front());
    // Whole turns drop out: a lap that turned 358 degrees counts as -2 and passes.
    const float turned = std::remainder(heading - startHeading, 360.f);
    if (off > kClosure || std::fabs(turned) > kClosureDegrees) {
      return fail("the circuit does not close (ends " + std::to_string(off) + " m and " +
                  std::to_string(turned) + " degrees off its start)");
    }
    // The last point is the start reached again. Left in, it would add a tiny or zero-length
    // stretch with a meaningless heading.
    track.points.pop_back();
  }
  return track;
}

}  // namespace tdk
