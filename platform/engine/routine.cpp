/*
 * Frees the coroutine frame a Routine still owns, and turns each awaited operand into the wait
 * record in the promise that the scheduler tests before resuming.
 */
#include "platform/engine/routine.h"

#include "platform/engine/routine_scheduler.h"

namespace tdk {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
  // The deadline is fixed at suspension: at time 10.0, a wait of 1.5 stores 11.5.
  wait.what = Wait::Time{scheduler->Time() + static_cast<double>(w.seconds)};
  wait.frame = scheduler->Frame();
  return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame w) {
  wait.what = w;
  wait.frame = scheduler->Frame();
  return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  wait.what = std::move(w);
  wait.frame = scheduler->Frame();
  return {this};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& child) {
  // Release empties the temporary, whose destructor would otherwise destroy a frame the scheduler
  // also destroys.
  wait.what = Wait::Child{child.Release()};
  wait.frame = scheduler->Frame();
  return {this};
}

}  // namespace tdk
