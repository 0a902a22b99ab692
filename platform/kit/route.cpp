#include "platform/kit/route.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/kit/game_names.h"
#include "platform/kit/vehicle.h"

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
  float brakeShare = 0.6f;      // share of the brakes the plan relies on
  float planHorizon = 160.f;    // m of route ahead the plan looks at
  float lostAngle = 60.f;       // degrees off the target beyond which it crawls round
  float lostSpeed = 6.f;
  float throttleGain = 0.5f;  // pedal per m/s of speed error
  float brakeGain = 0.35f;
  float brakeDeadBand = 0.5f;  // m/s over the plan before braking
  // Traffic.
  float watchBase = 8.f;  // m ahead a car looks for slower cars at a standstill
  float watchPerSpeed = 1.2f;
  float carLength = 5.f;       // m either way that counts as alongside
  float nearRoad = 20.f;       // m from the centre line within which a car counts as on it
  float clearance = 2.6f;      // m between centres across that two cars need
  float closing = 0.5f;        // m/s faster than the car that takes one ahead out of its way
  float passMargin = 0.6f;     // extra m across when passing
  float edgeMargin = 1.6f;     // m from the road's edge a car's centre keeps
  float laneRate = 3.f;        // m/s across when changing lane
  float followGap = 7.f;       // m behind a car it cannot pass where it takes its pace
  float followGain = 0.5f;     // m/s faster than that car per m of gap beyond it
  float pullOverAhead = 12.f;  // m ahead it aims when pulling over past the end
  float pullOverBrake = 0.5f;  // brake while it pulls over
  float runOut = 15.f;         // m past the last waypoint before it brakes
  // Recovery.
  float stuckSpeed = 1.f;         // m/s below which a car counts as stuck
  float wrongWayCosine = -0.17f;  // facing more than 100 degrees off the route
  float lostSeconds = 3.f;        // how long before it is put back
  float stalledSeconds = 15.f;    // how long it may take to reach the next waypoint
  float gateMargin = 3.f;         // m past the road's edge a waypoint still counts as passed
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

// Where a point lies on the road near a driver's place: metres along the route from the
// waypoint two behind `next`, and metres right of the centre line; `near` when it lies within
// the few segments round that place.
struct RoadPlace {
  float along = 0.f;
  float across = 0.f;
  bool near = false;
};

RoadPlace PlaceOnRoad(const Route& route, int next, Vec3 point, bool loop) {
  RoadPlace best;
  float bestDistance = std::numeric_limits<float>::infinity();
  float walked = 0.f;
  const int n = route.Size();
  for (int k = next - 2; k < next + 3; ++k) {
    if (!loop && (k < 0 || k + 1 >= n)) continue;
    const Vec3 a = route.Point(k);
    const Vec3 segment = Flat(route.Point(k + 1) - a);
    const float length = FlatLength(segment);
    if (length <= 0.f) continue;
    const Vec3 d = segment * (1.f / length);
    const Vec3 rel = Flat(point - a);
    const float t = std::clamp(Dot(rel, d), 0.f, length);
    const float across = Dot(rel, Vec3{d.z, 0.f, -d.x});
    const float distance = FlatLength(rel - d * t);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {walked + t, across, distance < kPursuit.nearRoad};
    }
    walked += length;
  }
  return best;
}

// Pure pursuit: the steer that puts the car on the arc through `aim`.
float SteerTo(const Vehicle& car, Vec3 aim, float v) {
  const Transform& transform = car.transform();
  const Vec3 local = transform.Rotation().Inverse() * (aim - transform.Position());
  const float distance2 = local.x * local.x + local.z * local.z;
  if (local.z <= 0.f) return local.x < 0.f ? -1.f : 1.f;  // behind: turn round the short way
  if (distance2 <= 0.f) return 0.f;
  // The arc through the aim point has curvature 2 x / d².
  const float wanted = 2.f * local.x / distance2 * std::max(v, 1.f);  // rad/s
  const float available = car.TurnRate(std::max(v, 1.f)) * kRadiansPerDegree;
  return available > 0.f ? std::clamp(wanted / available, -1.f, 1.f) : 0.f;
}

// Past the end of an open route: pull over to the edge of the road on the car's side, out of
// the way of those still racing, and stop there.
CarInput PullOver(const Route& route, RouteProgress& progress, const Vehicle& car,
                  const Pace& pace) {
  const int n = route.Size();
  const Vec3 end = route.Point(n - 1);
  Vec3 along = Flat(end - route.Point(n - 2));
  const float length = FlatLength(along);
  along = length > 0.f ? along * (1.f / length) : Vec3{0.f, 0.f, 1.f};
  const Vec3 right{along.z, 0.f, -along.x};
  const Vec3 position = car.transform().Position();
  const float across = Dot(Flat(position - end), right);
  if (progress.lane == 0.f) progress.lane = across < 0.f ? -1.f : 1.f;
  const float edge = std::max(0.f, pace.roadWidth * 0.5f - kPursuit.edgeMargin);
  const Vec3 aim = position + along * kPursuit.pullOverAhead +
                   right * (std::copysign(edge, progress.lane) - across);
  const float v = std::max(car.Speed(), 0.f);
  CarInput out;
  out.steer = SteerTo(car, aim, v);
  // It rolls on well past the last waypoint first, across any line drawn just beyond it.
  if (Dot(Flat(position - end), along) < kPursuit.runOut) {
    out.throttle = v < kPursuit.lostSpeed ? 1.f : 0.f;
  } else if (v > kPursuit.stuckSpeed) {
    out.brake = kPursuit.pullOverBrake;
  } else {
    out.handbrake = true;  // a brake held at a standstill would back it up
  }
  return out;
}

// One step of a driver on its route: what its steering and its pace both read.
struct DriveStep {
  const Route& route;
  const RouteProgress& progress;
  const Vehicle& car;
  const Pace& pace;
  bool loop;
  Vec3 position;  // the car's
  float v;        // its forward speed, never negative
};

// The cars in the way: the nearest slower one ahead in the car's path, and whether one runs
// alongside on either hand (then the car keeps its lane).
struct CarsAround {
  float gap = std::numeric_limits<float>::infinity();  // m along the road to the one ahead
  float speed = 0.f;                                   // its speed along the car's heading
  float side = 0.f;                                    // m it lies right of the car
  float lane = 0.f;                                    // m right of the centre line it drives
  bool alongside = false;  // a car beside, or one ahead just clear of the car's lane
  bool Blocked() const { return gap < std::numeric_limits<float>::infinity(); }
};

// Cars are compared by their places along the road and across it, so that one ahead in a turn
// is still seen in the car's lane.
CarsAround WatchTraffic(const DriveStep& s, const RoadPlace& mine,
                        const std::vector<Traffic>& traffic) {
  const Vec3 forward = Flat(s.car.transform().Forward());
  const float watch = kPursuit.watchBase + kPursuit.watchPerSpeed * s.v;
  CarsAround cars;
  for (const Traffic& other : traffic) {
    const Vec3 apart = Flat(other.position - s.position);
    if (Dot(apart, apart) > (watch + kPursuit.carLength) * (watch + kPursuit.carLength)) continue;
    const RoadPlace theirs = PlaceOnRoad(s.route, s.progress.next, other.position, s.loop);
    if (!theirs.near) continue;
    const float ahead = theirs.along - mine.along, side = theirs.across - mine.across;
    const float hold = kPursuit.clearance + kPursuit.passMargin * 2.f;
    if (ahead > -kPursuit.carLength && ahead < watch && std::fabs(side) < hold)
      cars.alongside = true;
    if (ahead <= 0.f || ahead > watch || std::fabs(side) > kPursuit.clearance) continue;
    const float speedAhead = Dot(other.velocity, forward);
    if (speedAhead > s.v + kPursuit.closing || ahead >= cars.gap) continue;  // pulling away
    cars.gap = ahead;
    cars.speed = speedAhead;
    cars.side = side;
    cars.lane = theirs.across;
  }
  return cars;
}

// The lane a car heads for, and whether the road has room to pass the car in its way.
struct LaneChoice {
  float goal = 0.f;  // m right of the centre line
  bool roomToPass = true;
};

// Keeps the car's lane while one runs alongside, else heads for the centre; behind a slower
// car, for the side of it nearer the car's own line that the road has room for. Moves
// `progress.lane` toward that goal no faster than a lane change goes, within `limit` of the
// centre.
LaneChoice ChangeLane(RouteProgress& progress, const CarsAround& cars, float limit, float dt) {
  LaneChoice choice{cars.alongside ? progress.lane : 0.f, true};
  if (cars.Blocked()) {
    const float left = cars.lane - kPursuit.clearance - kPursuit.passMargin;
    const float right = cars.lane + kPursuit.clearance + kPursuit.passMargin;
    const bool leftFits = left >= -limit, rightFits = right <= limit;
    choice.roomToPass = leftFits || rightFits;
    if (leftFits && rightFits) {
      choice.goal = cars.side > 0.f ? left : right;
    } else if (choice.roomToPass) {
      choice.goal = leftFits ? left : right;
    } else {
      choice.goal = progress.lane;
    }
  }
  const float laneStep = kPursuit.laneRate * dt;
  progress.lane = std::clamp(
      std::clamp(choice.goal, progress.lane - laneStep, progress.lane + laneStep), -limit, limit);
  return choice;
}

// The point to steer for: a speed-dependent distance along the route from the car's place on
// it, moved across to its lane.
Vec3 PursuitPoint(const DriveStep& s) {
  const Route& route = s.route;
  const int next = s.progress.next, n = route.Size();
  const float lookAhead =
      std::min(kPursuit.lookAheadMax, kPursuit.lookAheadBase + kPursuit.lookAheadPerSpeed * s.v);
  Vec3 from = route.Point(next - 1);
  {
    const float t = std::clamp(Along(route, next, s.position), 0.f, 1.f);
    from = from + (route.Point(next) - from) * t;
  }
  Vec3 aim = route.Point(next);
  Vec3 along = Flat(aim - from);
  float left = lookAhead;
  for (int k = 0; k < n; ++k) {
    const Vec3 to = route.Point(next + k);
    const float length = FlatLength(to - from);
    if (length > 0.f) along = Flat(to - from) * (1.f / length);
    if (length >= left) {
      aim = from + (to - from) * (left / length);
      break;
    }
    left -= length;
    from = to;
    aim = to;
    if (!s.loop && next + k >= n - 1) break;
  }
  return aim + Vec3{along.z, 0.f, -along.x} * s.progress.lane;
}

// The speed plan: the pace's cruise speed, no faster than each turn ahead allows given the
// braking room to it, and a crawl while the aim lies far off the car's nose.
float SpeedPlan(const DriveStep& s, Vec3 aim) {
  const Route& route = s.route;
  const int next = s.progress.next, n = route.Size();
  const HandlingTuning& tuning = s.car.Tuning();
  float target = s.pace.cruiseSpeed;
  const float grip = tuning.lateralGrip * s.pace.cornerMargin;
  const float decel = tuning.brakeDecel * kPursuit.brakeShare;
  auto radius = [&](int i) {
    // An open route does not turn at its ends.
    const bool end = !s.loop && (i <= 0 || i >= n - 1);
    return end ? std::numeric_limits<float>::infinity() : route.TurnRadius(i);
  };
  // The turn at the waypoint just passed still holds the car until the next one.
  target = std::min(target, std::sqrt(grip * radius(next - 1)));
  float ahead = FlatLength(route.Point(next) - s.position);
  for (int k = 0; k < n && ahead < kPursuit.planHorizon; ++k) {
    const int i = next + k;
    if (!s.loop && i >= n) break;
    const float corner = std::sqrt(grip * radius(i));
    target = std::min(target, std::sqrt(corner * corner + 2.f * decel * ahead));
    ahead += FlatLength(route.Point(i + 1) - route.Point(i));
  }
  const Vec3 local = s.car.transform().Rotation().Inverse() * (aim - s.position);
  const float off = std::fabs(std::atan2(local.x, local.z)) / kRadiansPerDegree;
  if (off > kPursuit.lostAngle) target = std::min(target, kPursuit.lostSpeed);
  return target;
}

// Behind a car with no room to pass, or still moving over (the car's lane `lane` short of the
// goal): closes up to it no faster than the gap allows.
float BehindCar(float target, const CarsAround& cars, const LaneChoice& choice, float lane) {
  const bool following = !choice.roomToPass || std::fabs(lane - choice.goal) > kPursuit.passMargin;
  if (!cars.Blocked() || !following) return target;
  const float closing = kPursuit.followGain * std::max(cars.gap - kPursuit.followGap, 0.f);
  return std::min(target, std::max(cars.speed, 0.f) + closing);
}

// Gas while short of the planned speed (`error` m/s under it), brake once past it by more than
// a dead band.
void Pedals(CarInput& out, float error) {
  out.throttle = std::clamp(error * kPursuit.throttleGain, 0.f, 1.f);
  if (error < -kPursuit.brakeDeadBand)
    out.brake = std::clamp(-error * kPursuit.brakeGain, 0.f, 1.f);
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
    container = engine.Find(NamesOf(engine).routeContainer);
    if (container == nullptr) return false;
  }
  if (container_.get() != container) Build(*container);
  return true;
}

Vec3 Route::Point(int i) const { return points_[static_cast<std::size_t>(Wrap(i, Size()))]; }

float Route::TurnRadius(int i) const { return radii_[static_cast<std::size_t>(Wrap(i, Size()))]; }

const std::vector<Traffic>& TrafficWatch::Read(Engine& engine, const GameObject& self) {
  if (search_-- <= 0) {
    search_ = kSearchSteps;
    cars_.clear();
    engine.physics().ForEachBody([&](Rigidbody& body) {
      const GameObject& car = body.gameObject();
      if (&car != &self && car.GetComponent<Vehicle>() != nullptr) cars_.emplace_back(&body);
    });
  }
  now_.clear();
  for (const Ref<Rigidbody>& car : cars_) {
    if (const Rigidbody* body = car.get(); body != nullptr && body->IsActiveAndEnabled()) {
      now_.push_back({body->transform().Position(), body->velocity});
    }
  }
  return now_;
}

bool Follow(const Route& route, RouteProgress& progress, const Vehicle& car, float roadWidth,
            bool loop) {
  const int n = route.Size();
  if (n == 0) return false;
  if (progress.finished) return true;
  const Vec3 position = car.transform().Position();
  if (progress.next < 0 || progress.next >= n) progress.next = Place(route, position);
  // Passing a waypoint's line or coming close to it moves the goal on; a lap at most a step.
  const float reach = kPursuit.reachBase + kPursuit.reachPerSpeed * std::max(car.Speed(), 0.f);
  for (int guard = 0; n > 1 && guard < n; ++guard) {
    const Vec3 toNext = Flat(route.Point(progress.next) - position);
    // A waypoint is passed on the road, as its gate is: one driven round off the road is not.
    const Vec3 segment = Flat(route.Point(progress.next) - route.Point(progress.next - 1));
    const float length = FlatLength(segment);
    const float across =
        length > 0.f ? std::fabs(toNext.x * segment.z - toNext.z * segment.x) / length : 0.f;
    const bool onRoad = across <= roadWidth * 0.5f + kPursuit.gateMargin;
    const bool passed = onRoad && Along(route, progress.next, position) >= 1.f;
    // An open route ends on its last waypoint's line, which the car drives right through.
    if (!loop && progress.next == n - 1) {
      if (!passed) break;
      progress.finished = true;
      progress.lane = 0.f;
      return true;
    }
    if (!passed && (!onRoad || Dot(toNext, toNext) > reach * reach)) break;
    progress.next = Wrap(progress.next + 1, n);
  }
  return false;
}

CarInput Drive(const Route& route, RouteProgress& progress, const Vehicle& car, const Pace& pace,
               bool loop, const std::vector<Traffic>& traffic, float dt) {
  const int n = route.Size();
  if (n == 0) return {};
  const bool placing = progress.next < 0 || progress.next >= n;
  if (Follow(route, progress, car, pace.roadWidth, loop))
    return n > 1 ? PullOver(route, progress, car, pace) : CarInput{0.f, 0.f, 0.f, true};
  const DriveStep step{
      route, progress, car, pace, loop, car.transform().Position(), std::max(car.Speed(), 0.f)};
  const RoadPlace mine = PlaceOnRoad(route, progress.next, step.position, loop);
  const float limit = std::max(0.f, pace.roadWidth * 0.5f - kPursuit.edgeMargin);
  // A car starts in the lane it stands in (its place on the grid).
  if (placing) progress.lane = std::clamp(mine.across, -limit, limit);

  // Steering: a lane past the traffic, and the point ahead in it.
  const CarsAround cars = WatchTraffic(step, mine, traffic);
  const LaneChoice lane = ChangeLane(progress, cars, limit, dt);
  const Vec3 aim = PursuitPoint(step);
  CarInput out;
  out.steer = SteerTo(car, aim, step.v);
  // Pace: the turns ahead, and the car in the way.
  const float target = BehindCar(SpeedPlan(step, aim), cars, lane, progress.lane);
  Pedals(out, target - car.Speed());
  return out;
}

bool Recover(const Route& route, RouteProgress& progress, Vehicle& car, float dt) {
  const int n = route.Size();
  if (n < 2 || progress.finished || progress.next < 0) {
    progress.lost = 0.f;
    return false;
  }
  const Vec3 along = Flat(route.Point(progress.next) - route.Point(progress.next - 1));
  const Vec3 facing = Flat(car.transform().Forward());
  const float length = FlatLength(along) * FlatLength(facing);
  const bool wrongWay = length > 0.f && Dot(along, facing) < kPursuit.wrongWayCosine * length;
  const bool stuck = std::fabs(car.Speed()) < kPursuit.stuckSpeed;
  progress.lost = stuck || wrongWay ? progress.lost + dt : 0.f;
  progress.stalled = progress.next == progress.watched ? progress.stalled + dt : 0.f;
  progress.watched = progress.next;
  if (progress.lost < kPursuit.lostSeconds && progress.stalled < kPursuit.stalledSeconds)
    return false;
  return PutBack(route, progress, car);
}

bool PutBack(const Route& route, RouteProgress& progress, Vehicle& car) {
  const int n = route.Size();
  if (n < 2 || progress.finished || progress.next < 0) return false;
  const int at = std::max(progress.next - 1, 0);
  const Vec3 place = route.Point(at);
  const Vec3 heading = Flat(route.Point(at + 1) - place);
  car.transform().SetPosition(place);
  car.transform().SetRotation(
      Quat::AngleAxis(std::atan2(heading.x, heading.z) / kRadiansPerDegree, {0.f, 1.f, 0.f}));
  car.Stop();
  progress.next = Wrap(at + 1, n);
  progress.lane = 0.f;
  progress.lost = 0.f;
  progress.stalled = 0.f;
  return true;
}

}  // namespace tdk::kit
