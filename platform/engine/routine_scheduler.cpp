/*
 * Runs step routines on behalf of components, with one entry per started routine, holding a stack
 * of coroutine handles whose last element is the innermost nested routine. Start runs the first
 * step at once; after that, Tick sets the clock, resumes entries whose wait is over and erases the
 * stopped ones. Stopping marks an entry and destroys its frames, or leaves that to Run if the
 * routine is in the middle of a step.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace tdk {

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_) DestroyStack(*entry);
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = RoutineId{nextId_++};
  entry->owner = &owner;
  entry->ownerType = std::string(owner.Info().Name());
  entry->stack.push_back(handle);
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  const RoutineId id = ref.id;
  // The body may start further routines here and grow the list; the entry is held by pointer, so
  // the reference stays valid.
  Run(ref);
  return id;
}

// By index: a routine frame's locals may start routines as they die. Entries are only erased
// by Tick, so the one being destroyed stays alive meanwhile.
void RoutineScheduler::Stop(RoutineId id) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.id == id && !entry.stopped) {
      entry.stopped = true;
      // A coroutine must not be destroyed while it executes, so one that stops itself is cleaned
      // up by Run once it suspends.
      if (!entry.running) DestroyStack(entry);
    }
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (!entry.stopped && entry.owner.get() == &owner) {
      entry.stopped = true;
      if (!entry.running) DestroyStack(entry);
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return id.value != 0 && std::any_of(entries_.begin(), entries_.end(), [id](const auto& e) {
           // An entry whose owner is gone counts as not running here, yet Count includes it until
           // Tick marks it stopped.
           return e->id == id && !e->stopped && e->owner;
         });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Tick(double time, std::int64_t frame) {
  time_ = time;
  frame_ = frame;
  // Routines started during this pass wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped || entry.stack.empty()) continue;
    if (!entry.owner) {
      entry.stopped = true;
      DestroyStack(entry);
      continue;
    }
    if (Ready(entry)) Run(entry);
  }
  Compact();
}

void RoutineScheduler::SetClock(double time, std::int64_t frame) {
  time_ = time;
  frame_ = frame;
}

bool RoutineScheduler::Ready(const Entry& entry) const {
  const Routine::Wait& wait = entry.stack.back().promise().wait;
  // A wait made in frame 7 is tested from frame 8 on, so even a zero-second wait lasts one frame.
  if (wait.frame >= frame_) return false;
  if (std::holds_alternative<NextFrame>(wait.what)) return true;
  if (const auto* t = std::get_if<Routine::Wait::Time>(&wait.what)) return time_ >= t->until;
  if (const auto* u = std::get_if<WaitUntil>(&wait.what)) return !u->predicate || u->predicate();
  return false;
}

void RoutineScheduler::Run(Entry& entry) {
  entry.running = true;
  while (!entry.stopped && !entry.stack.empty()) {
    Routine::Handle h = entry.stack.back();
    // Set before resuming because await_transform reads the clock through this pointer.
    h.promise().scheduler = this;
    h.resume();
    if (h.done()) {
      // An escaped exception is logged and goes no further; a waiting parent resumes as after a
      // normal end.
      if (h.promise().error) {
        try {
          std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
          log_.Error("Step routine of " + entry.ownerType + " failed: " + e.what());
        } catch (...) {
          log_.Error("Step routine of " + entry.ownerType + " failed");
        }
      }
      h.destroy();
      entry.stack.pop_back();
      continue;  // the parent goes on in the same step
    }
    auto* child = std::get_if<Routine::Wait::Child>(&h.promise().wait.what);
    if (child == nullptr) break;
    Routine::Handle next = std::exchange(child->handle, {});
    // Once the child is done the parent is resumed directly, without asking Ready; an empty child
    // handle makes the loop resume the parent at once.
    h.promise().wait.what = NextFrame{};
    if (next) entry.stack.push_back(next);
  }
  entry.running = false;
  if (entry.stopped) DestroyStack(entry);
  if (entry.stack.empty()) entry.stopped = true;
}

void RoutineScheduler::DestroyStack(Entry& entry) {
  // Innermost first: a child's frame may refer to its parent's locals.
  while (!entry.stack.empty()) {
    entry.stack.back().destroy();
    entry.stack.pop_back();
  }
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
}

}  // namespace tdk
