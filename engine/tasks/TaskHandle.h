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
// small block shared by the scheduler's record and every copy of the handle, given back with
// the last of them to a free list kept for the run, so starting tasks allocates nothing once
// warmed up. Main thread only, like everything that starts tasks.

#include <cstddef>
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
  TaskHandle(const TaskHandle& other) noexcept : _end(other._end) {
    if (_end != nullptr) ++_end->Holders;
  }
  TaskHandle(TaskHandle&& other) noexcept : _end(other._end) { other._end = nullptr; }
  TaskHandle& operator=(const TaskHandle& other) noexcept {
    if (other._end != nullptr) ++other._end->Holders;
    Release();
    _end = other._end;
    return *this;
  }
  TaskHandle& operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
      Release();
      _end = other._end;
      other._end = nullptr;
    }
    return *this;
  }
  ~TaskHandle() { Release(); }

  TaskState State() const { return _end == nullptr ? TaskState::Aborted : _end->State; }
  bool IsRunning() const { return State() == TaskState::Running; }
  bool HasEnded() const { return !IsRunning(); }

  // End-state blocks held by handles and not yet given back (for tests and leak checks).
  static std::size_t StatesInUse() { return _statesInUse; }

 private:
  friend class TaskScheduler;
  // Starting and ending tasks is hot (tips, template requests), so all of it is inline.
  struct EndState {
    TaskState State = TaskState::Running;
    int Holders = 1;
    EndState* NextFree = nullptr;  // while on the free list
  };

  // A new running state, held by the returned handle (the scheduler's own).
  static TaskHandle Begin() {
    TaskHandle handle;
    if (_freeStates != nullptr) {
      handle._end = _freeStates;
      _freeStates = _freeStates->NextFree;
      *handle._end = EndState();
    } else {
      handle._end = new EndState();
      ++_statesMade;
    }
    ++_statesInUse;
    return handle;
  }
  // Makes end states ahead, onto the free list, until `count` have been made in all: the
  // scheduler keeps one for each task record it reserves, so a new peak of running tasks
  // takes them from the list instead of the heap.
  static void KeepStates(std::size_t count) {
    for (; _statesMade < count; ++_statesMade) {
      auto* state = new EndState();
      state->NextFree = _freeStates;
      _freeStates = state;
    }
  }
  // Sets the end state once; later ends (a cancel after a failure) change nothing.
  void Settle(TaskState state) {
    if (_end != nullptr && _end->State == TaskState::Running) _end->State = state;
  }
  void Release() noexcept {
    if (_end != nullptr && --_end->Holders == 0) {
      // Back to the free list, kept for the run.
      _end->NextFree = _freeStates;
      _freeStates = _end;
      --_statesInUse;
    }
    _end = nullptr;
  }

  static inline EndState* _freeStates = nullptr;
  static inline std::size_t _statesInUse = 0;
  static inline std::size_t _statesMade = 0;

  EndState* _end = nullptr;
};

}  // namespace engine
