#pragma once
// A race track as authored data: a centre line built from straights and arcs, the road's
// width and kind, and the paved run-in behind the start and run-off past the finish.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/math.h"

namespace tdk {

class Log;

/// A place on the centre line and the direction of travel there.
struct TrackPose {
  Vec3 position;
  Vec3 heading;
};

struct Track {
  std::string name;          ///< map scene the track belongs to
  bool circuit = false;      ///< closed loop raced in laps; else point to point
  float width = 14.f;        ///< road width, metres
  float runIn = 50.f;        ///< paved metres behind the start (the grid stands there)
  float runOff = 80.f;       ///< paved metres past a sprint's finish, to pull up in
  std::vector<Vec3> points;  ///< centre line in driving order, metres (y up): the checkpoints

  /// Direction of travel at point i (towards the next point).
  Vec3 Heading(std::size_t i) const;
  /// Metres from the start to the finish (a circuit: one lap).
  float Length() const;
  /// The centre line `metres` from the start; nullopt off the racing line.
  std::optional<TrackPose> At(float metres) const;
  /// The finish line of a sprint (just past its last checkpoint) or a circuit's lap line (just
  /// past its first), where the cars count the checkpoint before the line.
  TrackPose Finish() const;
  /// The whole paved centre line: run-in, racing line and run-off (a circuit: the loop, closed
  /// by its first point again).
  std::vector<Vec3> Road() const;
};

/// The JSON of a data file; nullopt when it is missing or not JSON.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file);

/// Reads a track file; nullopt (and a log line) when it is missing or malformed. Its
/// "segments" are {"straight": metres} or {"turn": degrees, "radius": metres} (a positive turn
/// bends right), driven from "start" ([x, z]) along "heading" (degrees from +z toward +x).
std::optional<Track> LoadTrack(const std::filesystem::path& file, Log& log);

/// The folder of the track files.
std::filesystem::path TrackFolder();

}  // namespace tdk
