#pragma once
// The waits a frame task can co_await: the next frame, a condition tested once per frame, a
// span of game time, or the end of another task.

#include <cstdint>
#include <utility>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

namespace detail {

// Registers the suspending coroutine with its scheduler; awaiting outside a started task is
// a program fault.
void SuspendOn(Task::Handle handle, TaskWait& wait);

}  // namespace detail

// Resumes in the next frame.
class NextFrame final : public TaskWait {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle handle) { detail::SuspendOn(handle, *this); }
  void await_resume() const noexcept {}
  bool IsOver(const TaskScheduler&) override { return true; }
};

// Goes on at once when the predicate already holds; otherwise tests it once per frame.
template <class Predicate>
class Until final : public TaskWait {
 public:
  explicit Until(Predicate predicate) : _predicate(std::move(predicate)) {}
  bool await_ready() { return _predicate(); }
  void await_suspend(Task::Handle handle) { detail::SuspendOn(handle, *this); }
  void await_resume() const noexcept {}
  bool IsOver(const TaskScheduler&) override { return _predicate(); }

 private:
  Predicate _predicate;
};

// Waits at least one frame and until `seconds` of game time have passed.
class Seconds final : public TaskWait {
 public:
  explicit Seconds(float seconds) : _seconds(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle handle);
  void await_resume() const noexcept {}
  bool IsOver(const TaskScheduler& scheduler) override { return scheduler.NowTicks() >= _deadline; }

 private:
  float _seconds;
  std::int64_t _deadline = 0;  // in the scheduler's ticks
};

// Goes on at once when the handle's task has ended already; otherwise tests it once per frame.
// Gives the end state:  if (co_await engine::Ended(loading) != engine::TaskState::Succeeded) ...
// A task that waits for its own handle waits until it is cancelled.
class Ended final : public TaskWait {
 public:
  explicit Ended(TaskHandle handle) : _handle(std::move(handle)) {}
  bool await_ready() const { return _handle.HasEnded(); }
  void await_suspend(Task::Handle handle) { detail::SuspendOn(handle, *this); }
  TaskState await_resume() const { return _handle.State(); }
  bool IsOver(const TaskScheduler&) override { return _handle.HasEnded(); }

 private:
  TaskHandle _handle;
};

}  // namespace engine
