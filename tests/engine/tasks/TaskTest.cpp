/*
 * Checks coroutine tasks that a component starts and its scene resumes once per frame. TaskWorld
 * supplies a scene, an object, a component and a clock moved by hand. Tasks append to Steps or set
 * flags, so a test can tell in which frame a piece of code ran. The cases cover the waits (next
 * frame, a condition, seconds), nested tasks, exceptions, and cancellation through the owner,
 * including whether coroutine frames are destroyed and their memory returns to the pool.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/SmallObjectPool.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::Task;
using testing::ElementsAre;

namespace {

// Has no behaviour of its own: it is only an owner to start tasks on.
class Runner : public engine::Component {
  ENGINE_COMPONENT(Runner)
};

// Sets a flag when the coroutine frame is destroyed, to see that cancelled tasks clean up.
struct FrameGuard {
  bool* Destroyed;
  ~FrameGuard() { *Destroyed = true; }
};

// One scene with one object and a frame clock the test advances.
struct TaskWorld {
  // The order of these members matters: Object is created from Scene and Owner from Object, and
  // members are initialised in the order they are declared.
  engine::Scene Scene;
  GameObject& Object = Scene.CreateObject("runner");
  Runner& Owner = Object.AddComponent<Runner>();
  std::vector<std::string> Steps;
  std::uint64_t Frame = 0;
  double Time = 0.0;

  void NextFrame(double seconds = 1.0 / 60.0) {
    ++Frame;
    Time += seconds;
    // The clock moves before tasks are resumed, so waits are judged against the new frame and
    // time.
    Scene.BeginFrame(Frame, Time);
    Scene.ResumeTasks();
  }
};

// TaskWorld is kept apart from the fixture so that table-driven tests can build a fresh one for
// each case.
class TaskFixture : public testing::Test, public TaskWorld {};

}  // namespace

TEST_F(TaskFixture, FirstStepRunsInsideStartAndNextFrameResumesOneFrameLater) {
  // A coroutine lambda's captures live in the lambda object and not in the coroutine frame, so the
  // lambda is kept in a variable for as long as its task may run.
  auto task = [this]() -> Task {
    Steps.push_back("first");
    co_await engine::NextFrame();
    Steps.push_back("second");
    co_await engine::NextFrame();
    Steps.push_back("third");
  };
  Owner.StartTask(task());
  EXPECT_THAT(Steps, ElementsAre("first"));
  Scene.ResumeTasks();  // the same frame's resume pass: not yet
  EXPECT_THAT(Steps, ElementsAre("first"));
  NextFrame();
  EXPECT_THAT(Steps, ElementsAre("first", "second"));
  NextFrame();
  // The task ended in the pass before this one, so here there is nothing left to resume.
  NextFrame();
  EXPECT_THAT(Steps, ElementsAre("first", "second", "third"));
  EXPECT_EQ(Scene.Tasks().ActiveCount(), 0u);
}

TEST_F(TaskFixture, ReservedRoomIsNoTaskAndTasksBeyondItStillRun) {
  Scene.Tasks().Reserve(2);
  EXPECT_EQ(Scene.Tasks().ActiveCount(), 0u);
  // The name is taken by value so that the coroutine frame owns a copy: a reference would dangle
  // once the StartTask statement ends and the temporary string is gone.
  auto task = [this](std::string name) -> Task {
    co_await engine::NextFrame();
    Steps.push_back(name);
  };
  for (const char* name : {"a", "b", "c", "d"}) Owner.StartTask(task(name));
  EXPECT_EQ(Scene.Tasks().ActiveCount(), 4u);
  Scene.Tasks().Reserve(1);  // less than is running: nothing changes
  NextFrame();
  EXPECT_THAT(Steps, ElementsAre("a", "b", "c", "d"));
  EXPECT_EQ(Scene.Tasks().ActiveCount(), 0u);
}

TEST_F(TaskFixture, UntilGoesOnAtOnceWhenTrueAndOtherwiseTestsOncePerFrame) {
  bool ready = true;
  int tests = 0;
  auto task = [&]() -> Task {
    co_await engine::Until([&] { return ready; });
    Steps.push_back("passed the first");
    ready = false;
    co_await engine::Until([&] {
      ++tests;
      return ready;
    });
    Steps.push_back("passed the second");
  };
  Owner.StartTask(task());
  EXPECT_THAT(Steps, ElementsAre("passed the first"));
  EXPECT_EQ(tests, 1) << "tested once when awaited";
  NextFrame();
  NextFrame();
  // One test at the await and one in each of the two frames make three. The frame that finds the
  // condition true adds the fourth.
  EXPECT_EQ(tests, 3);
  ready = true;
  NextFrame();
  EXPECT_THAT(Steps, ElementsAre("passed the first", "passed the second"));
  EXPECT_EQ(tests, 4);
}

TEST_F(TaskFixture, SecondsCountsGameTimeAndWaitsAtLeastOneFrame) {
  auto task = [this]() -> Task {
    co_await engine::Seconds(0.5f);
    Steps.push_back("half a second");
    co_await engine::Seconds(0.0f);
    Steps.push_back("zero seconds");
  };
  Owner.StartTask(task());
  NextFrame(0.2);
  NextFrame(0.2);
  EXPECT_TRUE(Steps.empty());
  // The game time reaches 0.6 here, after 0.2 and 0.4 fell short of 0.5. The zero-second wait that
  // follows does not finish in this same pass.
  NextFrame(0.2);
  EXPECT_THAT(Steps, ElementsAre("half a second"));
  // No time passes in this frame, yet it ends the wait: zero seconds still means one frame.
  NextFrame(0.0);
  EXPECT_THAT(Steps, ElementsAre("half a second", "zero seconds"));
}

TEST(Task, DeactivationAndDestructionEndTasksWithoutResumingThem) {
  struct Case {
    const char* Name;
    std::function<void(TaskWorld&)> End;
  };
  const Case cases[] = {
      {"deactivate the object", [](TaskWorld& f) { f.Object.SetActive(false); }},
      {"deactivate a parent", [](TaskWorld& f) {
         GameObject& parent = f.Scene.CreateObject("parent");
         f.Object.SetParent(&parent);
         parent.SetActive(false);
       }},
      {"destroy the object", [](TaskWorld& f) {
         // Destroy is followed by FlushDestroyed, so the removal is carried out before the next
         // frame begins.
         f.Scene.Destroy(f.Object);
         f.Scene.FlushDestroyed();
       }},
      {"destroy the component", [](TaskWorld& f) { f.Scene.Destroy(f.Owner); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TaskWorld fixture;
    bool destroyed = false;
    bool resumed = false;
    auto task = [&]() -> Task {
      // The guard is a local of the coroutine. If its flag is set while resumed stays false, the
      // frame was destroyed at its wait and did not run to the end.
      FrameGuard guard{&destroyed};
      co_await engine::NextFrame();
      resumed = true;
    };
    fixture.Owner.StartTask(task());
    c.End(fixture);
    // A whole frame is run so that a task wrongly left alive would get its chance to resume.
    fixture.NextFrame();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(destroyed) << "the coroutine frame and its locals are gone";
    EXPECT_EQ(fixture.Scene.Tasks().ActiveCount(), 0u);
  }
}

// The enabled flag of a component does not govern its tasks, whereas deactivating the object ends
// them.
TEST_F(TaskFixture, DisablingOnlyTheComponentKeepsItsTasksRunning) {
  auto task = [this]() -> Task {
    co_await engine::NextFrame();
    Steps.push_back("resumed");
  };
  Owner.StartTask(task());
  Owner.SetEnabled(false);
  NextFrame();
  EXPECT_THAT(Steps, ElementsAre("resumed"));
}

TEST_F(TaskFixture, StartingATaskOnAnInactiveObjectIsAnError) {
  Object.SetActive(false);
  auto task = []() -> Task { co_return; };
  EXPECT_THROW(Owner.StartTask(task()), std::logic_error);
  // This component was never added to an object, and starting a task on it is refused in the same
  // way.
  Runner detachedRunner;
  EXPECT_THROW(detachedRunner.StartTask(task()), std::logic_error);
}

TEST_F(TaskFixture, AnExceptionEndsTheTaskAndIsLoggedWithItsMessage) {
  testing_support::LogCapture log;
  auto task = [this]() -> Task {
    co_await engine::NextFrame();
    throw std::runtime_error("map file missing");
    Steps.push_back("never");
  };
  auto healthy = [this]() -> Task {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    Steps.push_back("healthy");
  };
  Owner.StartTask(task());
  // Started second, so it also shows that an exception in an earlier task does not stop the pass
  // for those after it.
  Owner.StartTask(healthy());
  NextFrame();
  NextFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "map file missing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Runner on 'runner'"));
  EXPECT_THAT(Steps, ElementsAre("healthy"));
}

TEST_F(TaskFixture, AnAwaitedTaskRunsInsideItsCallerAndPassesItsExceptionUp) {
  auto child = [this](int id) -> Task {
    Steps.push_back("child " + std::to_string(id) + " start");
    co_await engine::NextFrame();
    Steps.push_back("child " + std::to_string(id) + " end");
    // Thrown after the wait, so the exception surfaces in the parent during a later frame, at the
    // co_await it is suspended on.
    if (id == 2) throw std::runtime_error("child failed");
  };
  auto parent = [&]() -> Task {
    co_await child(1);
    Steps.push_back("after child 1");
    try {
      co_await child(2);
    } catch (const std::runtime_error& error) {
      Steps.push_back(error.what());
    }
  };
  Owner.StartTask(parent());
  EXPECT_THAT(Steps, ElementsAre("child 1 start"));
  NextFrame();
  // All of this takes one pass: when child 1 ends, the parent goes on at once and runs child 2 up
  // to its first wait.
  EXPECT_THAT(Steps, ElementsAre("child 1 start", "child 1 end", "after child 1", "child 2 start"));
  NextFrame();
  EXPECT_THAT(Steps.back(), "child failed");
  EXPECT_EQ(Scene.Tasks().ActiveCount(), 0u);
}

TEST_F(TaskFixture, ATaskThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  auto task = [this]() -> Task {
    co_await engine::NextFrame();
    // The running step is not cut short: the next statement still executes, and the task ends only
    // when it reaches a wait.
    Object.SetActive(false);
    Steps.push_back("still in the same step");
    co_await engine::NextFrame();
    Steps.push_back("never");
  };
  Owner.StartTask(task());
  NextFrame();
  NextFrame();
  EXPECT_THAT(Steps, ElementsAre("still in the same step"));
  EXPECT_EQ(Scene.Tasks().ActiveCount(), 0u);
}

TEST_F(TaskFixture, EveryCoroutineFrameGoesBackToThePoolWhenItsTaskEndsOrIsCancelled) {
  // The count covers the whole pool, so the test compares with the level at its start and not with
  // zero.
  const std::size_t before = engine::SmallObjectPool::BlocksInUse();
  auto child = []() -> Task { co_await engine::NextFrame(); };
  auto parent = [&]() -> Task {
    co_await child();
    co_await engine::NextFrame();
  };
  for (int i = 0; i < 10; ++i) Owner.StartTask(parent());
  EXPECT_GT(engine::SmallObjectPool::BlocksInUse(), before);
  // The first frame ends the children and takes the parents to their own wait; the second ends the
  // parents.
  NextFrame();
  NextFrame();
  EXPECT_EQ(engine::SmallObjectPool::BlocksInUse(), before) << "finished tasks";
  for (int i = 0; i < 10; ++i) Owner.StartTask(parent());
  // Cancelled while the parents are waiting on their children, so both nested frames must go back,
  // and without another frame being run.
  Object.SetActive(false);
  EXPECT_EQ(engine::SmallObjectPool::BlocksInUse(), before) << "cancelled tasks";
}

TEST(Task, AWaitConditionThatThrowsEndsItsOwnTaskAloneAndIsLoggedOnce) {
  struct Case {
    const char* Name;
    std::function<void()> Throw;
    const char* Logged;
  };
  const Case cases[] = {
      {"a std::exception", [] { throw std::runtime_error("no target"); }, "no target"},
      {"anything else", [] { throw 7; }, "unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testing_support::LogCapture log;
    TaskWorld world;
    GameObject& other = world.Scene.CreateObject("bystander");
    Runner& bystander = other.AddComponent<Runner>();
    int tests = 0;
    int bystanderSteps = 0;
    auto failing = [&]() -> Task {
      co_await engine::Until([&] {
        // The first test happens inside StartTask and returns false, so the throw comes from the
        // resume pass of the first frame.
        if (++tests > 1) c.Throw();
        return false;
      });
      world.Steps.push_back("went past a failed condition");
    };
    auto steady = [&]() -> Task {
      for (;;) {
        co_await engine::NextFrame();
        ++bystanderSteps;
      }
    };
    world.Owner.StartTask(failing());
    bystander.StartTask(steady());
    world.NextFrame();
    EXPECT_EQ(bystanderSteps, 1) << "the task after the failing one still resumed in that pass";
    world.NextFrame();
    world.NextFrame();
    EXPECT_EQ(bystanderSteps, 3);
    EXPECT_EQ(tests, 2) << "the ended task's condition is not tested again";
    EXPECT_TRUE(world.Steps.empty());
    // The failed task no longer counts for its owner, while the bystander's endless loop went on
    // stepping in all three frames.
    EXPECT_EQ(world.Owner.TaskCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Runner on 'runner'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.Logged));
  }
}

TEST(Task, SecondsThatAreEndlessOrUndefinedNeverEndAndNegativeOnesWaitOneFrame) {
  struct Case {
    float Seconds;
    bool EndsNextFrame;
  };
  const Case cases[] = {{std::numeric_limits<float>::infinity(), false},
                        {std::numeric_limits<float>::quiet_NaN(), false},
                        {std::numeric_limits<float>::max(), false},
                        {-std::numeric_limits<float>::max(), true},
                        {-1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Seconds);
    TaskWorld world;
    auto task = [&]() -> Task {
      co_await engine::Seconds(c.Seconds);
      world.Steps.push_back("ended");
    };
    // The clock is moved to 1000 first, so that the wait starts from a time other than zero.
    world.NextFrame(1000.0);
    world.Owner.StartTask(task());
    world.NextFrame(1.0);
    EXPECT_EQ(world.Steps.size(), c.EndsNextFrame ? 1u : 0u);
    // A billion seconds is still far below the largest float, about 3.4e38, so a wait of that
    // length must not have ended either.
    world.NextFrame(1.0e9);
    EXPECT_EQ(world.Steps.size(), c.EndsNextFrame ? 1u : 0u);
  }
}
