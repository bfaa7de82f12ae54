// The handle StartTask gives back: how a task ended, read by polling or by waiting on it from
// another frame task, including when the task's owner, object or scene goes first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/SmallObjectPool.h"
#include "engine/tasks/TaskHandle.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::Task;
using engine::TaskHandle;
using engine::TaskState;

namespace {

// Adds no behaviour of its own: the tests only need a component that can own tasks.
class Worker : public engine::Component {
  ENGINE_COMPONENT(Worker)
};

// Object and Owner are references set up from the members above them, so the declaration order
// must stay. Once a case destroys the component, Owner no longer refers to a live object.
struct HandleWorld {
  engine::Scene Scene;
  GameObject& Object = Scene.CreateObject("worker");
  Worker& Owner = Object.AddComponent<Worker>();
  std::uint64_t Frame = 0;
  double Time = 0.0;

  // Tasks move on only when this is called. The clock advances before BeginFrame, and the tasks
  // resume after it, so the first call runs them as frame 1.
  void NextFrame() {
    ++Frame;
    Time += 1.0 / 60.0;
    Scene.BeginFrame(Frame, Time);
    Scene.ResumeTasks();
  }
};

// A task that waits one frame and then does what its case says.
Task WaitThen(std::function<void()> afterTheWait) {
  // The callback is a by-value parameter and so lives in the coroutine's frame; a reference to the
  // caller's temporary would be dangling after this wait.
  co_await engine::NextFrame();
  afterTheWait();
}

// A task whose wait condition throws the second time it is tested.
Task ThrowingCondition() {
  // The counter lives in the coroutine's frame, which survives each suspension, so the condition
  // may hold a reference to it.
  int tests = 0;
  co_await engine::Until([&tests] {
    // The first test counts to 1 and returns false, which makes the task wait; the second counts
    // to 2 and throws, after the start has already succeeded.
    if (++tests > 1) throw std::runtime_error("condition broke");
    return false;
  });
}

struct EndingCase {
  const char* Name;
  // Builds the task only once the world exists, so a body can act on the very object that owns it.
  std::function<Task(HandleWorld&)> Body;
  // What happens in the world after the start (nothing, for a task that ends by itself).
  std::function<void(HandleWorld&)> Meanwhile;
  TaskState Expected;
};

class TaskEnding : public testing::TestWithParam<EndingCase> {};

TEST_P(TaskEnding, TheHandleRunsUntilTheTaskEndsAndThenTellsHowItEnded) {
  const EndingCase& example = GetParam();
  testing_support::LogCapture log;
  HandleWorld world;
  const TaskHandle handle = world.Owner.StartTask(example.Body(world));
  // Every body in the table waits at least once, so none can have ended inside StartTask.
  EXPECT_EQ(handle.State(), TaskState::Running);
  // A case given nullptr holds an empty function, which must not be called.
  if (example.Meanwhile) example.Meanwhile(world);
  // The bodies need a single further frame; the extra ones show that the final state does not
  // change again.
  for (int i = 0; i < 3; ++i) world.NextFrame();
  EXPECT_EQ(handle.State(), example.Expected) << engine::TaskStateName(handle.State());
  // The handle's answer is not enough: an ended task must also have left the scene's list of
  // active ones.
  EXPECT_EQ(world.Scene.Tasks().ActiveCount(), 0u);
}

// The cases cover a normal end, exceptions from three places, and stops from outside. In the last
// one the body itself switches its object off and has nothing left to do, yet the result is
// Aborted and not Succeeded.
INSTANTIATE_TEST_SUITE_P(
    Endings, TaskEnding,
    testing::Values(
        EndingCase{"BodyRunsToTheEnd", [](HandleWorld&) { return WaitThen([] {}); }, nullptr, TaskState::Succeeded},
        EndingCase{"BodyThrows", [](HandleWorld&) { return WaitThen([] { throw std::runtime_error("broken body"); }); }, nullptr,
                   TaskState::Failed},
        EndingCase{"AwaitedTaskThrows",
                   [](HandleWorld&) {
                     // The child is passed as a parameter, not captured, because the temporary
                     // lambda is gone by the time the coroutine resumes. Throwing an int shows
                     // that an exception not derived from std::exception also counts as a failure.
                     return [](Task child) -> Task { co_await std::move(child); }(WaitThen([] { throw 7; }));
                   },
                   nullptr, TaskState::Failed},
        EndingCase{"WaitConditionThrows",
                   [](HandleWorld&) { return ThrowingCondition(); },
                   nullptr, TaskState::Failed},
        EndingCase{"ObjectDeactivated", [](HandleWorld&) { return WaitThen([] {}); },
                   [](HandleWorld& world) { world.Object.SetActive(false); }, TaskState::Aborted},
        EndingCase{"ParentDeactivated", [](HandleWorld&) { return WaitThen([] {}); },
                   [](HandleWorld& world) {
                     // The object is placed under the parent after its task has started, so the
                     // stop has to follow the hierarchy as it is at the moment of deactivation.
                     GameObject& parent = world.Scene.CreateObject("parent");
                     world.Object.SetParent(&parent);
                     parent.SetActive(false);
                   },
                   TaskState::Aborted},
        EndingCase{"ComponentDestroyed", [](HandleWorld&) { return WaitThen([] {}); },
                   [](HandleWorld& world) { world.Scene.Destroy(world.Owner); }, TaskState::Aborted},
        EndingCase{"TasksStopped", [](HandleWorld&) { return WaitThen([] {}); },
                   [](HandleWorld& world) { world.Owner.StopAllTasks(); }, TaskState::Aborted},
        EndingCase{"TaskDeactivatesItsOwnObject",
                   [](HandleWorld& world) { return WaitThen([&world] { world.Object.SetActive(false); }); }, nullptr,
                   TaskState::Aborted}),
    [](const testing::TestParamInfo<EndingCase>& example) { return std::string(example.param.Name); });

// StartTask runs the body up to its first wait, so a body without one is finished before the
// handle is returned.
TEST(TaskHandle, ATaskThatEndsInsideStartHasEndedWhenTheCallReturns) {
  HandleWorld world;
  auto finished = []() -> Task { co_return; };
  // The co_return after the throw is never reached, but it makes the lambda a coroutine; without
  // it the exception would leave the call itself, before StartTask had a task.
  auto thrown = []() -> Task {
    throw std::runtime_error("at once");
    co_return;
  };
  testing_support::LogCapture log;
  EXPECT_EQ(world.Owner.StartTask(finished()).State(), TaskState::Succeeded);
  EXPECT_EQ(world.Owner.StartTask(thrown()).State(), TaskState::Failed);
  EXPECT_EQ(world.Owner.StartTask(Task()).State(), TaskState::Aborted) << "an empty task never runs";
  // A handle that was never given a task reads as ended, so code polling it does not wait forever.
  EXPECT_EQ(TaskHandle().State(), TaskState::Aborted);
}

TEST(TaskHandle, AnotherFrameTaskWaitsForTheEndAndGetsItsState) {
  HandleWorld world;
  Worker& watcher = world.Scene.CreateObject("watcher").AddComponent<Worker>();
  std::optional<TaskState> seen;
  std::uint64_t seenInFrame = 0;
  const TaskHandle work = world.Owner.StartTask(WaitThen([] {}));
  // The coroutine reaches its captures through the lambda object, so that object is kept in a
  // named variable that outlives the task.
  auto watch = [&](TaskHandle handle) -> Task {
    seen = co_await engine::Ended(handle);
    seenInFrame = world.Frame;
  };
  watcher.StartTask(watch(work));
  EXPECT_FALSE(seen.has_value());
  // The work was started first and is resumed first, so the waiter finds it ended later in the
  // same pass.
  world.NextFrame();
  EXPECT_EQ(work.State(), TaskState::Succeeded);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(*seen, TaskState::Succeeded);
  EXPECT_EQ(seenInFrame, 1u) << "a waiter started after the task sees its end in the same pass";

  // Cleared so that the check below cannot pass on the earlier result; no frame is run in between.
  seen.reset();
  watcher.StartTask(watch(work));
  EXPECT_EQ(seen, TaskState::Succeeded) << "waiting for a task that has ended goes on at once";
}

// The edge: the waited-for task's component is destroyed (and its memory freed) while another
// object's task waits on its handle.
TEST(TaskHandle, AWaitOnATaskWhoseComponentIsDestroyedEndsAsAborted) {
  HandleWorld world;
  GameObject& doomed = world.Scene.CreateObject("doomed");
  Worker& doomedWorker = doomed.AddComponent<Worker>();
  auto forever = []() -> Task {
    for (;;) co_await engine::NextFrame();
  };
  std::optional<TaskState> seen;
  auto watch = [&seen](TaskHandle handle) -> Task { seen = co_await engine::Ended(std::move(handle)); };
  // The waiter belongs to another object than the task it waits for, so destroying the doomed
  // object leaves the waiter running.
  world.Owner.StartTask(watch(doomedWorker.StartTask(forever())));
  world.NextFrame();
  EXPECT_FALSE(seen.has_value());
  world.Scene.Destroy(doomed);
  // Completes the destruction before the next frame, so the waiter must learn the end from the
  // handle's own state and not from the component.
  world.Scene.FlushDestroyed();
  world.NextFrame();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(*seen, TaskState::Aborted);
}

TEST(TaskHandle, AHandleOutlivesItsSceneAndItsStateBlockGoesBackWithTheLastCopy) {
  // Both counts are static and shared by the whole process, so the test compares against the
  // values at its start and does not expect zero.
  const std::size_t blocksBefore = engine::SmallObjectPool::BlocksInUse();
  const std::size_t statesBefore = TaskHandle::StatesInUse();
  // Declared outside the inner scope so that it is still there after the scene is destroyed.
  TaskHandle kept;
  {
    HandleWorld world;
    kept = world.Owner.StartTask(WaitThen([] {}));
    TaskHandle dropped = world.Owner.StartTask(WaitThen([] {}));
    EXPECT_TRUE(kept.IsRunning());
  }
  EXPECT_EQ(kept.State(), TaskState::Aborted) << "the scene went with the task still waiting";
  EXPECT_EQ(engine::SmallObjectPool::BlocksInUse(), blocksBefore) << "every coroutine frame went back";
  EXPECT_EQ(TaskHandle::StatesInUse(), statesBefore + 1) << "only the kept handle's state block is left";
  // Both handles share one state block, so clearing the first leaves the state readable through
  // the copy; the count returns to its starting value only when the copy is cleared too.
  TaskHandle copy = kept;
  kept = TaskHandle();
  EXPECT_EQ(copy.State(), TaskState::Aborted);
  copy = TaskHandle();
  EXPECT_EQ(TaskHandle::StatesInUse(), statesBefore);
}

}  // namespace
