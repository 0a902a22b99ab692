#pragma once
// Step routines: C++20 coroutines that a component starts and the engine resumes on the
// frame thread, after Update, once the thing they wait for has happened.
//
//   Routine Countdown() {
//     co_await wait_seconds(1.f);   // scaled game time: a pause holds it
//     co_await next_frame();
//     co_await wait_until([this] { return ready; });
//     co_await request;              // anything with IsDone(), e.g. a web request
//     co_await OtherRoutine();       // runs it to its end first
//   }

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "platform/engine/coroutine.h"

namespace tdk {

class RoutineScheduler;

/// Waits `seconds` of scaled game time (at least one frame).
struct WaitSeconds {
  float seconds;  ///< how long
};
/// Waits for the next frame.
struct NextFrame {};
/// Waits until the predicate is true, checked once a frame.
struct WaitUntil {
  std::function<bool()> predicate;  ///< polled after Update
};

/// Builds a wait of scaled game seconds.
inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }
/// Builds a wait for the next frame.
inline NextFrame next_frame() { return {}; }
/// Builds a wait on a condition.
inline WaitUntil wait_until(std::function<bool()> predicate) { return {std::move(predicate)}; }

/// The coroutine type of a step routine. Move-only; owned by the scheduler once started.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// What a suspended routine waits for.
  struct Wait {
    struct Time {
      double until;  ///< scaled game time to reach
    };
    struct Child {
      Handle handle;  ///< nested routine that must finish first
    };
    std::variant<NextFrame, Time, WaitUntil, Child> what;  ///< the condition
    std::int64_t frame = 0;  ///< frame of the suspension; resumption comes later
  };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;  ///< set when the routine is started
    Wait wait;                              ///< condition of the current suspension
    std::exception_ptr error;               ///< what escaped the routine body

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      promise_type* promise;
      Wait::Child child{};
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(NextFrame w);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(Routine&& child);
    /// Anything that reports completion through IsDone(), held by a shared pointer.
    template <class Request>
    requires requires(const Request& r) {
      { r->IsDone() } -> std::convertible_to<bool>;
    }
    Awaiter await_transform(Request request) {
      return await_transform(WaitUntil{[request] { return request->IsDone(); }});
    }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over (to the scheduler); the Routine is empty afterwards.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace tdk
