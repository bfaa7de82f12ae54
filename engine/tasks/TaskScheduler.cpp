#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string DescribeException(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

TaskScheduler::~TaskScheduler() { CancelAll(); }

void TaskScheduler::Reserve(std::size_t tasks) {
  TaskHandle::KeepStates(tasks);
  if (_pool.size() >= tasks) return;
  // Doubling room: growing it a few tasks at a time stays linear.
  if (_pool.capacity() < tasks) {
    const std::size_t room = std::max(tasks, _pool.capacity() * 2);
    _pool.reserve(room);
    _free.reserve(room);
    // Retired slots stay in the list until the next Resume compacts it.
    _active.reserve(room * 2);
  }
  while (_pool.size() < tasks) {
    _pool.push_back(std::make_unique<TaskRecord>());
    _free.push_back(_pool.back().get());
  }
}

TaskHandle TaskScheduler::Start(Task task, TaskOwner& owner) {
  if (!task.IsValid() || task.IsDone()) return {};
  TaskRecord* record;
  if (_free.empty()) {
    _pool.push_back(std::make_unique<TaskRecord>());
    record = _pool.back().get();
  } else {
    record = _free.back();
    _free.pop_back();
  }
  record->Scheduler = this;
  record->Owner = &owner;
  record->Root = std::move(task);
  record->Root.GetHandle().promise().Record = record;
  record->Leaf = record->Root.GetHandle();
  record->Wait = nullptr;
  record->Cancelled = false;
  record->End = TaskHandle::Begin();
  TaskHandle handle = record->End;
  ++owner._taskCount;
  record->ActiveIndex = _active.size();
  _active.push_back(record);
  Step(*record);
  return handle;
}

void TaskScheduler::BeginWait(TaskRecord& record, std::coroutine_handle<> leaf, TaskWait& wait) {
  record.Leaf = leaf;
  record.Wait = &wait;
  record.WaitFrame = _frame;
}

void TaskScheduler::Resume() {
  if (_resumeDepth == 0 && _hasHoles) Compact();
  ++_resumeDepth;
  // Tasks started during this pass have run their first step already and begin waiting in
  // this frame, so they are not tested again until the next one.
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskRecord* record = _active[i];
    if (record == nullptr || record->Running || record->Wait == nullptr) continue;
    if (record->WaitFrame >= _frame) continue;
    if (!WaitIsOver(*record)) continue;
    record->Wait = nullptr;
    Step(*record);
  }
  --_resumeDepth;
}

bool TaskScheduler::WaitIsOver(TaskRecord& record) {
  // A condition runs outside its coroutine, so what it throws is caught here: it ends this
  // task alone and the rest of the pass goes on.
  try {
    return record.Wait->IsOver(*this);
  } catch (...) {
    Log::Error("frame task of {} ended: its wait condition threw: {}", record.Owner->DescribeTaskOwner(),
               DescribeException(std::current_exception()));
    record.Cancelled = true;
    Retire(record, TaskState::Failed);
    return false;
  }
}

void TaskScheduler::Step(TaskRecord& record) {
  record.Running = true;
  record.Leaf.resume();
  record.Running = false;
  if (record.Cancelled || record.Root.IsDone()) Finish(record);
}

void TaskScheduler::Finish(TaskRecord& record) {
  if (record.Cancelled) {
    Retire(record, TaskState::Aborted);
    return;
  }
  const auto& exception = record.Root.GetHandle().promise().Exception;
  if (exception) {
    Log::Error("frame task of {} ended by an exception: {}", record.Owner->DescribeTaskOwner(), DescribeException(exception));
  }
  Retire(record, exception ? TaskState::Failed : TaskState::Succeeded);
}

void TaskScheduler::Cancel(TaskOwner& owner) {
  if (owner._taskCount == 0) return;
  // Destroying a coroutine may start other tasks, so walk by index.
  for (std::size_t i = 0; i < _active.size(); ++i) {
    TaskRecord* record = _active[i];
    if (record == nullptr || record->Owner != &owner || record->Cancelled) continue;
    record->Cancelled = true;
    // A task that cancels itself is still on the stack; Step retires it when it returns.
    if (!record->Running) Retire(*record, TaskState::Aborted);
  }
}

void TaskScheduler::CancelAll() {
  for (std::size_t i = 0; i < _active.size(); ++i) {
    TaskRecord* record = _active[i];
    if (record == nullptr || record->Cancelled) continue;
    record->Cancelled = true;
    if (!record->Running) Retire(*record, TaskState::Aborted);
  }
}

void TaskScheduler::Retire(TaskRecord& record, TaskState end) {
  _active[record.ActiveIndex] = nullptr;
  _hasHoles = true;
  --record.Owner->_taskCount;
  // The end is told before the coroutine goes: what its frame's destructors look at (a request
  // it leaves unserved) already reads it as ended.
  record.End.Settle(end);
  record.End = TaskHandle();
  // Destroying the root destroys every coroutine it awaits, innermost last.
  record.Root = Task();
  record.Leaf = {};
  record.Wait = nullptr;
  record.Owner = nullptr;
  _free.push_back(&record);
}

void TaskScheduler::Compact() {
  std::erase(_active, nullptr);
  for (std::size_t i = 0; i < _active.size(); ++i) _active[i]->ActiveIndex = i;
  _hasHoles = false;
}

std::size_t TaskScheduler::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(_active.begin(), _active.end(), [](TaskRecord* r) { return r != nullptr; }));
}

}  // namespace engine
