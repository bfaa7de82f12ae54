#pragma once
// Runs the frame tasks of one scene. Start runs a task's first step inside the call; Resume,
// called once per frame after the Update hooks, tests every wait once and resumes the tasks
// whose wait is over. A wait begun in frame N is first tested in frame N + 1. A wait condition
// that throws ends its own task, logged with the owner; the other tasks of the pass go on.
// Tasks belong to an owner (a component) and end without resuming when Cancel(owner) is
// called. An exception that leaves a task ends it and is logged with the owner's name.
// Every start gives a TaskHandle that tells how the task ended: succeeded (its body ran to the
// end), failed (an exception or a throwing wait condition) or aborted (cancelled).
// Records are pooled: a frame of waiting tasks allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"

namespace engine {

class TaskScheduler;

// What a task belongs to. The scheduler keeps TaskCount so owners with no tasks are
// cancelled at no cost.
class TaskOwner {
 public:
  virtual ~TaskOwner() = default;
  virtual std::string DescribeTaskOwner() const = 0;
  int TaskCount() const { return _taskCount; }

 private:
  friend class TaskScheduler;
  int _taskCount = 0;
};

// A condition a suspended task waits on; it lives in the awaiting coroutine's frame.
class TaskWait {
 public:
  virtual bool IsOver(const TaskScheduler& scheduler) = 0;

 protected:
  ~TaskWait() = default;
};

struct TaskRecord {
  TaskScheduler* Scheduler = nullptr;
  TaskOwner* Owner = nullptr;
  Task Root;
  TaskHandle End;                      // the scheduler's copy of the handle Start gave out
  std::coroutine_handle<> Leaf;       // the innermost coroutine, the one to resume
  TaskWait* Wait = nullptr;
  std::uint64_t WaitFrame = 0;        // the frame in which the current wait began
  std::size_t ActiveIndex = 0;       // place in the scheduler's start-ordered list
  bool Running = false;
  bool Cancelled = false;
};

class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();

  // Runs the task's first step now; keeps it if it is not finished. The handle may be
  // dropped; an empty task gives a handle that reads as aborted.
  TaskHandle Start(Task task, TaskOwner& owner);
  // Ends every task of the owner without resuming it.
  void Cancel(TaskOwner& owner);
  void CancelAll();
  // Makes room for `tasks` running at once, so starting that many allocates no record (nor an
  // end state for its handle).
  void Reserve(std::size_t tasks);

  // Game time is kept in whole microseconds, so a deadline and the clock that reaches it are
  // compared exactly: summed frame lengths never fall a rounding error short of a deadline.
  static constexpr std::int64_t TicksPerSecond = Time::TicksPerSecond;
  static std::int64_t ToTicks(double seconds) { return Time::ToTicks(seconds); }

  // Sets the frame and game time the waits are tested against.
  void SetClock(std::uint64_t frame, double time) {
    _frame = frame;
    _ticks = ToTicks(time);
  }
  void Resume();

  std::uint64_t Frame() const { return _frame; }
  double Now() const { return static_cast<double>(_ticks) / static_cast<double>(TicksPerSecond); }
  std::int64_t NowTicks() const { return _ticks; }
  std::size_t ActiveCount() const;

  // Called by awaiters when the current task suspends on a wait.
  void BeginWait(TaskRecord& record, std::coroutine_handle<> leaf, TaskWait& wait);

 private:
  void Step(TaskRecord& record);
  bool WaitIsOver(TaskRecord& record);
  void Finish(TaskRecord& record);
  void Retire(TaskRecord& record, TaskState end);
  void Compact();

  std::vector<std::unique_ptr<TaskRecord>> _pool;  // every record ever made, for reuse
  std::vector<TaskRecord*> _free;
  std::vector<TaskRecord*> _active;                 // start order; nullptr marks a retired slot
  bool _hasHoles = false;
  int _resumeDepth = 0;
  std::uint64_t _frame = 0;
  std::int64_t _ticks = 0;
};

}  // namespace engine
