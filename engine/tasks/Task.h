#pragma once
// A frame task: a C++20 coroutine that a component starts and the scene's scheduler resumes
// once per frame, after the Update hooks (see TaskScheduler). A Task owns its coroutine frame;
// a task may co_await another Task, which then runs as part of it.
//
//   engine::Task LoadMap(std::string key) {   // parameters by value: the frame outlives the call
//     co_await engine::NextFrame();
//     co_await engine::Until([this] { return _ready; });
//     co_await engine::Seconds(3.0f);
//   }

#include "engine/tasks/Coroutine.h"
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/tasks/SmallObjectPool.h"

namespace engine {

struct TaskRecord;

class Task {
 public:
  struct promise_type {
    TaskRecord* Record = nullptr;               // the started task this coroutine runs in
    std::coroutine_handle<> Continuation;        // the task that awaits this one, if any
    std::exception_ptr Exception;

    // Frames come from the small-object pool: starting short tasks all the time costs no heap.
    static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { SmallObjectPool::Free(frame, size); }

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
          auto continuation = self.promise().Continuation;
          return continuation ? continuation : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return FinalAwaiter{};
    }
    void return_void() {}
    void unhandled_exception() { Exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  bool IsDone() const { return !_handle || _handle.done(); }
  Handle GetHandle() const { return _handle; }

  // Awaiting a task runs it inside the awaiting one; its exception comes out of the co_await.
  auto operator co_await() && noexcept {
    struct ChildAwaiter {
      Handle Child;
      bool await_ready() const noexcept { return !Child || Child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        Child.promise().Record = parent.promise().Record;
        Child.promise().Continuation = parent;
        return Child;
      }
      void await_resume() const {
        if (Child && Child.promise().Exception) std::rethrow_exception(Child.promise().Exception);
      }
    };
    return ChildAwaiter{_handle};
  }

 private:
  explicit Task(Handle handle) : _handle(handle) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }

  Handle _handle;
};

}  // namespace engine
