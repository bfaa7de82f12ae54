#pragma once
// What starting a frame task gives back: a small handle that tells whether the task still
// runs and how it ended. A caller may drop it (the task runs on all the same), poll it, or
// wait for it from another frame task with `co_await engine::Ended(handle)` (Awaiters.h).
//
//   engine::TaskHandle loading = StartTask(LoadMap(key));
//   ...
//   if (loading.State() == engine::TaskState::Aborted) ...   // its object was deactivated
//
// A handle outlives its task, the task's owner and the scheduler: the end state sits in a
// small pooled block shared by the scheduler's record and every copy of the handle, freed
// with the last of them. Main thread only, like everything that starts tasks.

#include <cstdint>
#include <string_view>

namespace engine {

enum class TaskState : std::uint8_t {
  Running,    // started and not ended yet
  Succeeded,  // its body ran to the end
  Failed,     // an exception left its body, or the condition it waited on threw
  Aborted,    // ended without finishing: its object was deactivated or destroyed, its tasks
              // were stopped, or its scene went away
};

std::string_view TaskStateName(TaskState state);

class TaskHandle {
 public:
  // A handle of no task reads as aborted: there is nothing that could still finish.
  TaskHandle() = default;
  TaskHandle(const TaskHandle& other) noexcept;
  TaskHandle(TaskHandle&& other) noexcept;
  TaskHandle& operator=(const TaskHandle& other) noexcept;
  TaskHandle& operator=(TaskHandle&& other) noexcept;
  ~TaskHandle();

  TaskState State() const;
  bool IsRunning() const { return State() == TaskState::Running; }
  bool HasEnded() const { return !IsRunning(); }

 private:
  friend class TaskScheduler;
  struct EndState;

  // A new running state, held by the returned handle (the scheduler's own).
  static TaskHandle Begin();
  // Sets the end state once; later ends (a cancel after a failure) change nothing.
  void Settle(TaskState state);
  void Release() noexcept;

  EndState* _end = nullptr;
};

}  // namespace engine
