#include "engine/tasks/TaskHandle.h"

#include <new>
#include <utility>

#include "engine/tasks/SmallObjectPool.h"

namespace engine {

struct TaskHandle::EndState {
  TaskState State = TaskState::Running;
  int Holders = 1;
};

std::string_view TaskStateName(TaskState state) {
  switch (state) {
    case TaskState::Running: return "running";
    case TaskState::Succeeded: return "succeeded";
    case TaskState::Failed: return "failed";
    case TaskState::Aborted: return "aborted";
  }
  return "unknown";
}

TaskHandle TaskHandle::Begin() {
  TaskHandle handle;
  // From the small-object pool: a task started every frame costs no heap once warmed up.
  handle._end = new (SmallObjectPool::Allocate(sizeof(EndState))) EndState();
  return handle;
}

TaskHandle::TaskHandle(const TaskHandle& other) noexcept : _end(other._end) {
  if (_end != nullptr) ++_end->Holders;
}

TaskHandle::TaskHandle(TaskHandle&& other) noexcept : _end(std::exchange(other._end, nullptr)) {}

TaskHandle& TaskHandle::operator=(const TaskHandle& other) noexcept {
  if (this != &other) {
    if (other._end != nullptr) ++other._end->Holders;
    Release();
    _end = other._end;
  }
  return *this;
}

TaskHandle& TaskHandle::operator=(TaskHandle&& other) noexcept {
  if (this != &other) {
    Release();
    _end = std::exchange(other._end, nullptr);
  }
  return *this;
}

TaskHandle::~TaskHandle() { Release(); }

TaskState TaskHandle::State() const { return _end == nullptr ? TaskState::Aborted : _end->State; }

void TaskHandle::Settle(TaskState state) {
  if (_end != nullptr && _end->State == TaskState::Running) _end->State = state;
}

void TaskHandle::Release() noexcept {
  if (_end == nullptr) return;
  if (--_end->Holders == 0) {
    _end->~EndState();
    SmallObjectPool::Free(_end, sizeof(EndState));
  }
  _end = nullptr;
}

}  // namespace engine
