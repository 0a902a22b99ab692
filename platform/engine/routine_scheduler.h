#pragma once
// Runs the step routines of every component, in the order they were started.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace tdk {

class Component;
class Log;

/// Identifies a started routine, for stopping it.
struct RoutineId {
  std::uint64_t value = 0;  ///< 0 = none
  friend bool operator==(RoutineId a, RoutineId b) = default;
};

/// Owns running routines; resumes them once a frame when their wait is over.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Log& log) : log_(log) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` for `owner`; it runs at once up to its first wait.
  RoutineId Start(Component& owner, Routine routine);
  /// Stops one routine (also from inside itself: it ends at its next suspension).
  void Stop(RoutineId id);
  /// Stops every routine of `owner`.
  void StopAll(const Component& owner);
  /// Resumes every routine whose wait is over; called once a frame after Update.
  void Tick(double time, std::int64_t frame);
  /// Sets the clock that new waits are measured against (each frame, before Update).
  void SetClock(double time, std::int64_t frame);
  /// True while the routine has neither ended nor been stopped.
  bool IsRunning(RoutineId id) const;
  /// Number of routines running (all owners).
  std::size_t Count() const;

  /// Scaled game time as the routines see it (for computing wait targets).
  double Time() const { return time_; }
  /// Frame number as the routines see it.
  std::int64_t Frame() const { return frame_; }

 private:
  struct Entry {
    RoutineId id;
    Ref<Component> owner;
    std::string ownerType;
    std::vector<Routine::Handle> stack;  // root first, innermost running child last
    bool running = false;
    bool stopped = false;
  };
  // Runs the innermost coroutine until the whole stack waits or ends.
  void Run(Entry& entry);
  bool Ready(const Entry& entry) const;
  static void DestroyStack(Entry& entry);
  void Compact();

  Log& log_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  double time_ = 0.0;
  std::int64_t frame_ = 0;
};

}  // namespace tdk
