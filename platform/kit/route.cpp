#include "platform/kit/route.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/kit/kit.h"

namespace tdk::kit {

namespace {

constexpr float kRadiansPerDegree = 0.0174532925f;
constexpr int kSearchSteps = 50;  // a second of fixed steps

// The steering and pacing constants of every driver that follows a route.
struct Pursuit {
  float lookAheadBase = 6.f;       // m ahead at a standstill
  float lookAheadPerSpeed = 0.5f;  // extra m per m/s
  float lookAheadMax = 30.f;
  float reachBase = 3.f;  // m from a waypoint that counts as reaching it
  float reachPerSpeed = 0.15f;
  float cornerChordMax = 20.f;  // a corner between long straights is cut, never taken wide
  float cornerMargin = 0.85f;   // share of the grip the plan relies on
  float brakeShare = 0.6f;      // share of the brakes the plan relies on
  float planHorizon = 160.f;    // m of route ahead the plan looks at
  float lostAngle = 60.f;       // degrees off the target beyond which it crawls round
  float lostSpeed = 6.f;
  float throttleGain = 0.5f;  // pedal per m/s of speed error
  float brakeGain = 0.35f;
  float brakeDeadBand = 0.5f;  // m/s over the plan before braking
  float passLookBase = 6.f;    // m ahead a car in the way is seen at a standstill
  float passLookPerSpeed = 0.6f;
  float passOffset = 4.f;  // m to the side of the route the car aims to pass one
};
constexpr Pursuit kPursuit;

Vec3 Flat(Vec3 v) { return {v.x, 0.f, v.z}; }

float FlatLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Where the car lies along the segment from waypoint `next - 1` to `next` (0 start, 1 end).
float Along(const Route& route, int next, Vec3 position) {
  const Vec3 a = route.Point(next - 1);
  const Vec3 segment = Flat(route.Point(next) - a);
  const float length2 = Dot(segment, segment);
  return length2 > 0.f ? Dot(Flat(position - a), segment) / length2 : 1.f;
}

// Places a driver that has no place yet: at the nearest waypoint, or the one after it when
// the car is already past it.
int Place(const Route& route, Vec3 position) {
  int nearest = 0;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < route.Size(); ++i) {
    const Vec3 d = Flat(route.Point(i) - position);
    if (const float d2 = Dot(d, d); d2 < best) {
      best = d2;
      nearest = i;
    }
  }
  return Along(route, nearest + 1, position) > 0.f ? Wrap(nearest + 1, route.Size()) : nearest;
}

// Radius of the turn at waypoint `i` as the car will drive it.
float CornerRadius(const std::vector<Vec3>& points, int i) {
  const int n = static_cast<int>(points.size());
  auto point = [&](int k) { return points[static_cast<std::size_t>(Wrap(k, n))]; };
  const Vec3 in = Flat(point(i) - point(i - 1));
  const Vec3 out = Flat(point(i + 1) - point(i));
  const float inLength = FlatLength(in);
  const float outLength = FlatLength(out);
  if (inLength <= 0.f || outLength <= 0.f) return std::numeric_limits<float>::infinity();
  const float cosine = std::clamp(Dot(in, out) / (inLength * outLength), -1.f, 1.f);
  const float halfSine = std::sin(std::acos(cosine) * 0.5f);
  if (halfSine < 1e-3f) return std::numeric_limits<float>::infinity();
  // A chord of a circle: chord = 2 R sin(turn / 2).
  const float chord = std::min({inLength, outLength, kPursuit.cornerChordMax});
  return chord / (2.f * halfSine);
}

// Sideways shift of the aim that takes the car past another car close ahead of it: cars
// collide, so one on the route in front is driven round, away from the side it is on.
Vec3 PassingShift(const Vehicle& car, Vec3 position, float v) {
  const Transform& t = car.transform();
  const Vec3 forward = t.Forward();
  const Vec3 right = t.Right();
  const float reach = kPursuit.passLookBase + kPursuit.passLookPerSpeed * v;
  Physics::SolidHit hit;
  for (const float lane : {0.f, -0.8f, 0.8f}) {
    const Vec3 from = position + right * lane;
    if (!car.engine().physics().RaycastSolid(from, from + forward * reach, &car.gameObject(),
                                             hit) ||
        hit.object->GetComponent<Vehicle>() == nullptr) {
      continue;
    }
    const float side = Dot(hit.object->transform().Position() - position, right);
    return right * (side > 0.f ? -kPursuit.passOffset : kPursuit.passOffset);
  }
  return {};
}

}  // namespace

std::optional<int> WaypointNumber(std::string_view name) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const auto first = std::find_if(name.begin(), name.end(), digit);
  if (first == name.end()) return std::nullopt;
  int number = 0;
  for (auto it = first; it != name.end() && digit(*it) && number < 100000000; ++it) {
    number = number * 10 + (*it - '0');
  }
  return number;
}

void Route::Build(const GameObject& container) {
  container_ = const_cast<GameObject*>(&container);
  std::vector<std::pair<int, Vec3>> numbered;
  for (const auto& child : container.Children()) {
    if (const auto number = WaypointNumber(child->Name())) {
      numbered.emplace_back(*number, child->transform().Position());
    }
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  points_.clear();
  for (const auto& [number, position] : numbered) points_.push_back(position);
  radii_.clear();
  for (int i = 0; i < Size(); ++i) radii_.push_back(CornerRadius(points_, i));
}

bool Route::Refresh(Engine& engine, GameObject* container) {
  if (container == nullptr) {
    if (container_) return true;
    if (search_-- > 0) return false;
    search_ = kSearchSteps;
    container = engine.Find(kContainerName);
    if (container == nullptr) return false;
  }
  if (container_.get() != container) Build(*container);
  return true;
}

Vec3 Route::Point(int i) const { return points_[static_cast<std::size_t>(Wrap(i, Size()))]; }

float Route::TurnRadius(int i) const { return radii_[static_cast<std::size_t>(Wrap(i, Size()))]; }

CarInput Drive(const Route& route, RouteProgress& progress, const Vehicle& car, float cruiseSpeed,
               bool loop) {
  const int n = route.Size();
  if (n == 0) return {};
  if (progress.finished) return {0.f, 0.f, 1.f, false};
  const Transform& transform = car.transform();
  const Vec3 position = transform.Position();
  const float speed = car.Speed();
  const float v = std::max(speed, 0.f);
  const HandlingTuning& tuning = car.Tuning();

  if (progress.next < 0 || progress.next >= n) progress.next = Place(route, position);
  // Passing a waypoint's line or coming close to it moves the goal on; a lap at most a step.
  const float reach = kPursuit.reachBase + kPursuit.reachPerSpeed * v;
  for (int guard = 0; n > 1 && guard < n; ++guard) {
    const Vec3 toNext = Flat(route.Point(progress.next) - position);
    const bool passed = Along(route, progress.next, position) >= 1.f;
    if (!passed && Dot(toNext, toNext) > reach * reach) break;
    if (!loop && progress.next == n - 1) {
      progress.finished = true;
      return {0.f, 0.f, 1.f, false};
    }
    progress.next = Wrap(progress.next + 1, n);
  }

  // The pursuit point: `lookAhead` metres along the route from the car's place on it.
  const float lookAhead =
      std::min(kPursuit.lookAheadMax, kPursuit.lookAheadBase + kPursuit.lookAheadPerSpeed * v);
  Vec3 from = route.Point(progress.next - 1);
  {
    const float t = std::clamp(Along(route, progress.next, position), 0.f, 1.f);
    from = from + (route.Point(progress.next) - from) * t;
  }
  Vec3 aim = route.Point(progress.next);
  float left = lookAhead;
  for (int k = 0; k < n; ++k) {
    const Vec3 to = route.Point(progress.next + k);
    const float length = FlatLength(to - from);
    if (length >= left) {
      aim = from + (to - from) * (left / length);
      break;
    }
    left -= length;
    from = to;
    aim = to;
  }

  aim = aim + PassingShift(car, position, v);

  CarInput out;
  const Vec3 local = transform.Rotation().Inverse() * (aim - position);
  const float distance2 = local.x * local.x + local.z * local.z;
  if (local.z <= 0.f) {
    out.steer = local.x < 0.f ? -1.f : 1.f;  // the aim is behind: turn round the short way
  } else if (distance2 > 0.f) {
    // Pure pursuit: the arc through the aim point has curvature 2 x / d².
    const float wanted = 2.f * local.x / distance2 * std::max(v, 1.f);  // rad/s
    const float available = car.TurnRate(std::max(v, 1.f)) * kRadiansPerDegree;
    out.steer = available > 0.f ? std::clamp(wanted / available, -1.f, 1.f) : 0.f;
  }

  // The speed plan: no faster than each turn ahead allows, given the braking room to it.
  float target = cruiseSpeed;
  const float grip = tuning.lateralGrip * kPursuit.cornerMargin;
  const float decel = tuning.brakeDecel * kPursuit.brakeShare;
  // The turn at the waypoint just passed still holds the car until the next one.
  target = std::min(target, std::sqrt(grip * route.TurnRadius(progress.next - 1)));
  float ahead = FlatLength(route.Point(progress.next) - position);
  for (int k = 0; k < n && ahead < kPursuit.planHorizon; ++k) {
    const int i = progress.next + k;
    const float corner = std::sqrt(grip * route.TurnRadius(i));
    target = std::min(target, std::sqrt(corner * corner + 2.f * decel * ahead));
    ahead += FlatLength(route.Point(i + 1) - route.Point(i));
  }
  const float off = std::fabs(std::atan2(local.x, local.z)) / kRadiansPerDegree;
  if (off > kPursuit.lostAngle) target = std::min(target, kPursuit.lostSpeed);

  const float error = target - speed;
  out.throttle = std::clamp(error * kPursuit.throttleGain, 0.f, 1.f);
  if (error < -kPursuit.brakeDeadBand)
    out.brake = std::clamp(-error * kPursuit.brakeGain, 0.f, 1.f);
  return out;
}

}  // namespace tdk::kit
