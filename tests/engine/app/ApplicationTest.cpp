/*
 * Drives the application loop by hand with RunFrame and as a whole with Run, then checks the order
 * of a frame's steps, the fixed-step count, the ways a run ends and how waits measure game time.
 * The systems and components defined here append a word per hook to a shared journal, which the
 * tests compare with the expected list. Smaller tests cover the clock, random numbers, data folder
 * and log. Much of the state is static and outlives a test, so the tests that change the clock or
 * the log settings put them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/app/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/resources/FileIO.h"
#include "engine/tasks/Awaiters.h"
#include "tests/support/TempDir.h"

using testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// The journal is borrowed, not owned. The tests declare it ahead of the application, so it is
// still alive while the application and its scene are destroyed.
class RecordingSystem : public engine::FrameSystem {
 public:
  explicit RecordingSystem(Journal& journal) : _journal(journal) {}
  void PollInput() override { _journal.push_back("poll"); }
  void FixedStep(float) override { _journal.push_back("fixed"); }
  void Animate(float) override { _journal.push_back("animate"); }
  void Render(const engine::Scene&) override { _journal.push_back("render"); }
  // A negative StopAfter short-circuits, so nothing is counted and the run goes on. With StopAfter
  // 3 the first two calls return true and the third, 3 < 3, returns false.
  bool KeepRunning() override { return StopAfter < 0 || ++_frames < StopAfter; }
  int StopAfter = -1;

 private:
  Journal& _journal;
  int _frames = 0;
};

class FrameProbe : public engine::Component {
  ENGINE_COMPONENT(FrameProbe)

 public:
  // Must be set before the first frame, as the hooks write through it without a null check.
  Journal* Out = nullptr;
  bool DestroySelfInUpdate = false;

 protected:
  void Start() override {
    Out->push_back("start");
    StartTask(Waiter());
  }
  void Update() override {
    Out->push_back("update");
    // The object is destroyed from inside its own update, to show that the rest of the frame still
    // reaches it.
    if (DestroySelfInUpdate) GetScene()->Destroy(GetGameObject());
  }
  void LateUpdate() override { Out->push_back("late"); }
  void OnDestroy() override { Out->push_back("destroy"); }

 private:
  // Suspends before it writes, so a task begun in Start leaves its first "task" entry one frame
  // later. The loop has no end of its own.
  engine::Task Waiter() {
    for (;;) {
      co_await engine::NextFrame();
      Out->push_back("task");
    }
  }
};

class Quitter : public engine::Component {
  ENGINE_COMPONENT(Quitter)

 protected:
  void Update() override {
    // The count already includes the frame being updated, so quitting here lets frame 5 finish and
    // leaves the count at 5.
    if (engine::Time::FrameCount() == 5) engine::Application::Quit();
  }
};

// Without an argument there is no frame limit, which suits tests that call RunFrame themselves.
engine::ApplicationSettings HeadlessSettings(std::optional<std::uint64_t> frames = std::nullopt) {
  engine::ApplicationSettings settings;
  settings.Headless = true;
  settings.FrameLimit = frames;
  return settings;
}

}  // namespace

TEST(Application, EachFrameRunsItsStepsInTheEngineOrder) {
  Journal journal;
  engine::Application application(HeadlessSettings());
  RecordingSystem system(journal);
  application.AddSystem(system);
  auto& probe = application.GetScene().CreateObject("probe").AddComponent<FrameProbe>();
  // Setting the pointer after AddComponent is early enough, because Start runs only within the
  // first frame.
  probe.Out = &journal;

  // One fixed step is 0.02 s, so each of these frames holds exactly one "fixed" entry.
  application.RunFrame(0.02f);
  EXPECT_THAT(journal, ElementsAre("poll", "fixed", "start", "update", "animate", "late", "render"));
  journal.clear();
  probe.DestroySelfInUpdate = true;
  application.RunFrame(0.02f);
  // Start does not run again, and the task resumes between update and animate. The destroyed
  // object still gets its late update, and "destroy" follows before the scene is rendered.
  EXPECT_THAT(journal, ElementsAre("poll", "fixed", "update", "task", "animate", "late", "destroy", "render"));
}

TEST(Application, FixedStepsFollowElapsedTimeAndALongFrameCannotSpiral) {
  struct Case {
    std::vector<float> Deltas;
    int ExpectedSteps;
  };
  // With steps of 0.02 s, six frames of 1/60 s make 0.1 s, or five steps; a rounding loss in the
  // sum would show as four. Five seconds would need 250 steps, so the cap applies. The zero-length
  // frame after it runs one more step, which is all that remains of the excess.
  const Case cases[] = {
      {{0.01f}, 0},                // not yet a whole step
      {{0.01f, 0.01f}, 1},         // the remainder carries over
      {{0.05f}, 2},                // two steps, 0.01 left
      {{1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}, 5},
      {{5.0f}, engine::Application::MaxFixedStepsPerFrame},
      {{5.0f, 0.0f}, engine::Application::MaxFixedStepsPerFrame + 1},  // the lost time is dropped
  };
  for (const Case& c : cases) {
    Journal journal;
    // A new application for each case keeps left-over time from reaching the next one.
    engine::Application application(HeadlessSettings());
    RecordingSystem system(journal);
    application.AddSystem(system);
    for (float delta : c.Deltas) application.RunFrame(delta);
    const auto steps = std::count(journal.begin(), journal.end(), "fixed");
    EXPECT_EQ(steps, c.ExpectedSteps) << "after " << c.Deltas.size() << " frames starting with " << c.Deltas[0];
  }
}

// Each block destroys its application before the next begins, and the expected counts show that
// the static frame count starts over with each application.
TEST(Application, RunStopsAtTheFrameLimitOnQuitOrWhenASystemStops) {
  {
    engine::Application application(HeadlessSettings(120));
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(engine::Time::FrameCount(), 120u);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 2.0, 1e-3) << "headless frames are 1/60 s each";
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 1.0f / 60.0f);
  }
  {
    Journal journal;
    // The limit of 1000 is only a backstop: if the system's stop were ignored, the test would fail
    // on the count instead of running forever.
    engine::Application application(HeadlessSettings(1000));
    RecordingSystem system(journal);
    system.StopAfter = 3;
    application.AddSystem(system);
    application.Run();
    EXPECT_EQ(engine::Time::FrameCount(), 3u);
  }
  {
    engine::Application application(HeadlessSettings(1000));
    application.GetScene().CreateObject("q").AddComponent<Quitter>();
    application.Run();
    EXPECT_EQ(engine::Time::FrameCount(), 5u);
  }
}

TEST(Application, AWindowedRunCanStepTheFixedDeltaInsteadOfTheMeasuredTime) {
  engine::ApplicationSettings settings;
  settings.Headless = false;
  settings.FrameLimit = 30;
  settings.PacedByDisplay = true;  // no sleeping between the frames
  settings.FixedDeltaInWindow = true;
  engine::Application application(settings);
  application.Run();
  EXPECT_EQ(engine::Time::FrameCount(), 30u);
  // The tight tolerance tells stepped time from measured time, since unpaced frames would hardly
  // add up to exactly half a second.
  EXPECT_NEAR(engine::Time::TimeSinceStart(), 0.5, 1e-4) << "30 frames of 1/60 s, however fast they ran";
}

TEST(Application, ReplacingTheSceneTearsTheOldOneDown) {
  Journal journal;
  engine::Application application(HeadlessSettings());
  application.GetScene().CreateObject("old").AddComponent<FrameProbe>().Out = &journal;
  application.RunFrame(0.02f);
  application.ReplaceScene(std::make_unique<engine::Scene>("next"));
  // No frame runs after the replacement, so the old scene's components must get OnDestroy within
  // ReplaceScene itself.
  EXPECT_EQ(journal.back(), "destroy");
  EXPECT_EQ(application.GetScene().Name(), "next");
}

// A day is 864,000,000,000 of these ticks, so the lower bound below is 737,424 whole days.
TEST(Clock, CountsHundredNanosecondTicksSinceYearOneAndCanBeFixed) {
  engine::Clock::UseSystemClock();
  const std::int64_t now = engine::Clock::NowTicks();
  // 2020-01-01 and 2100-01-01 in ticks since 0001-01-01.
  EXPECT_GT(now, 637'134'336'000'000'000);
  EXPECT_LT(now, 662'380'128'000'000'000);
  engine::Clock::SetFixedTicks(42);
  EXPECT_EQ(engine::Clock::NowTicks(), 42);
  // The fixed time is shared by the whole process, so later tests would still read 42 without
  // this.
  engine::Clock::UseSystemClock();
  EXPECT_GE(engine::Clock::NowTicks(), now);
}

TEST(Random, TheSameSeedGivesTheSameIntegersInTheHalfOpenRange) {
  std::vector<int> first, second;
  engine::Random::Seed(1234);
  for (int i = 0; i < 200; ++i) first.push_back(engine::Random::Range(-3, 4));
  // Seeding again restarts the sequence, so the second 200 draws must repeat the first in order.
  engine::Random::Seed(1234);
  for (int i = 0; i < 200; ++i) second.push_back(engine::Random::Range(-3, 4));
  EXPECT_EQ(first, second);
  EXPECT_EQ(*std::min_element(first.begin(), first.end()), -3);
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 3) << "max is never drawn, every other value is";
  // An empty range and a reversed one both return the first argument.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(7, 2), 7);
}

TEST(DataFolder, AnOverrideIsCreatedAndUsedAsTheDataFolder) {
  testing_support::TempDir temp;
  // Neither "saves" nor "deep" has been made beforehand, so missing parents must be created too.
  const auto folder = engine::DataFolder::Resolve("Tamberwick", "Morrowhilldon", temp / "saves/deep");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(folder, (temp / "saves/deep").lexically_normal());
  engine::resources::FileIO::AtomicReplace(temp / "not-a-folder", "x");
  EXPECT_THROW(engine::DataFolder::Resolve("Tamberwick", "Morrowhilldon", temp / "not-a-folder"), std::runtime_error);
}

TEST(Log, WritesTheChosenSeveritiesToTheLogFile) {
  testing_support::TempDir temp;
  engine::Log::OpenFile(temp / "morrowhilldon.log");
  engine::Log::SetConsoleEnabled(false);
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Log::Info("hidden line");
  engine::Log::Warning("shown {}", 1);
  engine::Log::Error("shown {}", 2);
  // The file is closed before it is read back. The level and console switch are static as well,
  // and are set again for the tests that follow.
  engine::Log::CloseFile();
  engine::Log::SetLevel(engine::LogLevel::Info);
  engine::Log::SetConsoleEnabled(true);

  const std::string text = engine::resources::FileIO::ReadAllText(temp / "morrowhilldon.log");
  EXPECT_EQ(text.find("hidden line"), std::string::npos);
  EXPECT_NE(text.find("[warning] shown 1"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] shown 2"), std::string::npos) << text;
  EXPECT_THROW(engine::Log::ParseLevel("verbose"), std::invalid_argument);
}

namespace {

// Waits `Wait` seconds from the hook it is told to, and notes the frame the wait ended in.
class DelayProbe : public engine::Component {
  ENGINE_COMPONENT(DelayProbe)

 public:
  // Names the hook that begins the wait. When no hook is named, the test calls Begin itself.
  std::string BeginIn;
  float Wait = 1.0f;
  // Zero means the wait has not ended, which the test loops rely on; frames are counted from 1.
  std::uint64_t EndedInFrame = 0;
  void Begin() { StartTask(WaitThenNote()); }

 protected:
  void Awake() override { BeginIfIn("Awake"); }
  void OnEnable() override { BeginIfIn("OnEnable"); }
  void Start() override { BeginIfIn("Start"); }

 private:
  void BeginIfIn(const std::string& hook) {
    if (BeginIn == hook) Begin();
  }
  engine::Task WaitThenNote() {
    co_await engine::Seconds(Wait);
    EndedInFrame = engine::Time::FrameCount();
  }
};

}  // namespace

TEST(Application, SecondsAtAFixedStepEndsInTheFrameThatReachesItWithoutDrift) {
  struct Case {
    float Step;
    float Wait;
    std::uint64_t Frames;
  };
  const Case cases[] = {{0.02f, 1.0f, 50}, {0.02f, 0.1f, 5}, {1.0f / 60.0f, 1.0f, 60}, {0.1f, 0.3f, 3}, {0.02f, 20.0f, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Wait << " s at " << c.Step << " s a frame");
    engine::Application app({});
    auto& probe = app.GetScene().CreateObject("probe").AddComponent<DelayProbe>();
    probe.Wait = c.Wait;
    probe.Begin();
    // Two spare frames let a late wait report the frame it really ended in, while a wait that
    // never ends leaves 0 instead of looping forever.
    for (std::uint64_t frame = 0; frame < c.Frames + 2 && probe.EndedInFrame == 0; ++frame) app.RunFrame(c.Step);
    EXPECT_EQ(probe.EndedInFrame, c.Frames);
  }
  engine::Application app({});
  for (int frame = 0; frame < 50; ++frame) app.RunFrame(0.02f);
  // Exact equality is meant. 0.02f widened to double is about 0.01999999955, and fifty of those
  // make 0.99999998, so the clock must count the step as 0.02 to reach 1.0.
  EXPECT_EQ(engine::Time::TimeSinceStart(), 1.0);
}

// Thirty frames of 0.1 s put the game at 3 s, so a one-second wait must end at 4 s, in frame 40. A
// wait measured from an older time would end sooner.
TEST(Application, AWaitBegunWhileASceneLoadsMidRunCountsFromTheCurrentGameTime) {
  for (const char* hook : {"Awake", "OnEnable", "Start"}) {
    SCOPED_TRACE(hook);
    engine::Application app({});
    for (int frame = 0; frame < 30; ++frame) app.RunFrame(0.1f);
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    roots.push_back(std::make_unique<engine::GameObject>("probe"));
    auto& probe = roots.back()->AddComponent<DelayProbe>();
    // Set before AddLoaded hands the object to the scene, because Awake and OnEnable do not run
    // before that.
    probe.BeginIn = hook;
    engine::Scene& scene = app.ReplaceScene(std::make_unique<engine::Scene>("Next"));
    scene.AddLoaded(std::move(roots));
    for (int frame = 0; frame < 12 && probe.EndedInFrame == 0; ++frame) app.RunFrame(0.1f);
    EXPECT_EQ(probe.EndedInFrame, 40u) << "a one-second wait begun at 3 s ends at 4 s";
  }
}
