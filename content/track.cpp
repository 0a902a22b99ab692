#include "content/track.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace tdk {

std::filesystem::path TrackFolder() {
  return std::filesystem::path(TDK_CONTENT_DIR) / "data" / "tracks";
}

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
  return len > 0.f ? d * (1.f / len) : Vec3{0.f, 0.f, 1.f};
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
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
  track.width = json->value("width", 14.f);
  const auto points = json->find("points");
  if (points == json->end() || !points->is_array()) return fail("no points");
  for (const Json& p : *points) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
      return fail("a point is not [x, z]");
    }
    track.points.push_back({p[0].get<float>(), 0.f, p[1].get<float>()});
  }
  if (track.points.size() < 3) return fail("fewer than three points");
  return track;
}

}  // namespace tdk
