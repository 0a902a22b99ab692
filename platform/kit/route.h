#pragma once
// The route a car follows and the one steering logic that follows it, shared by the AI driver
// and the player's autopilot.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/car_input.h"

namespace tdk::kit {

class Vehicle;

/// The number in a waypoint's name ("Waypoint 12" → 12); nullopt for a name without digits.
std::optional<int> WaypointNumber(std::string_view name);

/// The waypoints of a container in the order of the number in their names, read once: the
/// track does not move.
class Route {
 public:
  /// Reads the children of `container`; children whose names carry no number are skipped.
  void Build(const GameObject& container);
  /// Keeps the route built from `container`, or when that is null from the active object by
  /// the name of the route container (looked for at most once a second); false while none.
  bool Refresh(Engine& engine, GameObject* container);
  /// Number of waypoints.
  int Size() const { return static_cast<int>(points_.size()); }
  /// World position of waypoint `i`, wrapping past either end.
  Vec3 Point(int i) const;
  /// Radius of the turn the route makes at waypoint `i` (infinite where it runs straight).
  float TurnRadius(int i) const;

 private:
  Ref<GameObject> container_;
  std::vector<Vec3> points_;
  std::vector<float> radii_;
  int search_ = 0;  // fixed steps until the next search by name
};

/// A driver's place on its route between steps.
struct RouteProgress {
  int next = -1;          ///< waypoint being driven to; -1: not placed yet
  bool finished = false;  ///< an open route's last waypoint is behind the car
  float lane = 0.f;       ///< metres right of the centre line it drives on (to pass a car)
  float lost = 0.f;       ///< seconds it has been stuck or facing the wrong way
  float stalled = 0.f;    ///< seconds since its goal last moved on (`next` changed)
  int watched = -1;       ///< the goal `stalled` counts for
};

/// How a driver drives: its skill.
struct Pace {
  float cruiseSpeed = 20.f;    ///< m/s it aims for on straights
  float cornerMargin = 0.85f;  ///< share of the tyres' grip it dares to use in the turns
  float roadWidth = 10.f;      ///< metres of road it may use to pass
};

/// Another car on the road, as a driver sees it.
struct Traffic {
  Vec3 position;  ///< world position
  Vec3 velocity;  ///< world velocity
};

/// The other cars of the world (every body with a Vehicle but the driver's own), for a driver
/// to avoid. Which cars there are is looked up once a second; where they are, every step.
class TrafficWatch {
 public:
  /// The other cars as they stand now.
  const std::vector<Traffic>& Read(Engine& engine, const GameObject& self);

 private:
  std::vector<Ref<Rigidbody>> cars_;
  std::vector<Traffic> now_;
  int search_ = 0;  // fixed steps until the next look for cars
};

/// Keeps a driver's place on its route: places it at the nearest waypoint when it has none and
/// moves its goal on past the waypoints the car passed or came close to on the road (within
/// a few metres of a road `roadWidth` wide). True once the car has passed the last waypoint of
/// an open route (`loop` false).
bool Follow(const Route& route, RouteProgress& progress, const Vehicle& car, float roadWidth,
            bool loop);

/// Steers toward a point a speed-dependent distance ahead along the route (pure pursuit) and
/// paces the car so that it can take the sharp turns ahead at the grip its handling gives. A
/// slower car ahead is passed on the side with room, or followed when there is none. A closed
/// route (`loop`) wraps after the last waypoint; on an open one the car brakes to a stop past
/// it. An empty route leaves the pedals up. `dt` is the step's length.
CarInput Drive(const Route& route, RouteProgress& progress, const Vehicle& car, const Pace& pace,
               bool loop, const std::vector<Traffic>& traffic, float dt);

/// Puts back a car that has been stuck or turned round for a few seconds, or that has not
/// reached its next waypoint for much longer (lost off the road, going round in circles), as
/// PutBack does. True when it did.
bool Recover(const Route& route, RouteProgress& progress, Vehicle& car, float dt);

/// Puts the car back on the road now: on the waypoint it passed last, facing along the route,
/// standing. False (and the car stays) before it has a place on the route or past the end of an
/// open one.
bool PutBack(const Route& route, RouteProgress& progress, Vehicle& car);

}  // namespace tdk::kit
