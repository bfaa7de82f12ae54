/*
 * Ties a suspending coroutine to its task's scheduler, which then tests the wait.
 */
#include "engine/tasks/Awaiters.h"

#include <stdexcept>

namespace engine::detail {

void SuspendOn(Task::Handle handle, TaskWait& wait) {
  TaskRecord* record = handle.promise().Record;
  if (record == nullptr) throw std::logic_error("a frame task awaited a wait without being started on a component");
  record->Scheduler->BeginWait(*record, handle, wait);
}

}  // namespace engine::detail

namespace engine {

void Seconds::await_suspend(Task::Handle handle) {
  TaskRecord* record = handle.promise().Record;
  // Counted from the suspension, not from construction; without a record it is skipped and
  // SuspendOn throws.
  if (record != nullptr) _deadline = record->Scheduler->NowTicks() + TaskScheduler::ToTicks(_seconds);
  detail::SuspendOn(handle, *this);
}

}  // namespace engine
