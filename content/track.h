#pragma once
// A race track as authored data: the centre line of the road, its width and kind.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/math.h"

namespace tdk {

class Log;

struct Track {
  std::string name;          ///< map scene the track belongs to
  bool circuit = false;      ///< closed loop raced in laps; else point to point
  float width = 14.f;        ///< road width, metres
  std::vector<Vec3> points;  ///< centre line in driving order, metres (y up)

  /// Direction of travel at point i (towards the next point).
  Vec3 Heading(std::size_t i) const;
};

/// The JSON of a data file; nullopt when it is missing or not JSON.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file);

/// Reads content/data/tracks/<file>; nullopt (and a log line) when it is missing or malformed.
std::optional<Track> LoadTrack(const std::filesystem::path& file, Log& log);

/// The folder of the track files.
std::filesystem::path TrackFolder();

}  // namespace tdk
