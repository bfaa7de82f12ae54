/*
 * Feeds scripted input frames to an application and checks how FocusPause reacts when the window
 * loses or regains the focus. Each call of Frame queues one input frame, runs one application
 * frame and returns the steps recorded in it. A journal system and a probe component write to the
 * same list, so a paused frame shows up as "render" alone. The pause's callbacks are collected
 * separately, to tell a change of state from a state that merely continues.
 */
#include "engine/app/FocusPause.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputBackend.h"

namespace engine {
namespace {

using input::InputFrame;
using testing::ElementsAre;

class Journal : public FrameSystem {
 public:
  void FixedStep(float) override { Lines.push_back("fixed"); }
  void Animate(float) override { Lines.push_back("animate"); }
  void Render(const Scene&) override { Lines.push_back("render"); }
  std::vector<std::string> Lines;
};

class UpdateProbe : public Component {
  ENGINE_COMPONENT(UpdateProbe)

 public:
  std::vector<std::string>* Out = nullptr;

 protected:
  void Update() override { Out->push_back("update"); }
};

InputFrame FocusFrame(bool focused, bool background = false) {
  InputFrame frame;
  frame.Focused = focused;
  frame.EnteringBackground = background;
  return frame;
}

class FocusPauseTest : public testing::Test {
 protected:
  // The input system is added ahead of the pause, whose decision depends on the focus polled in
  // the same frame.
  FocusPauseTest() : application(Settings()), inputSystem(backend) {
    application.AddSystem(inputSystem);
    application.AddSystem(pause);
    application.AddSystem(journal);
    // The probe keeps a pointer to the journal's list, which works because Frame clears that list
    // and never replaces the journal.
    application.GetScene().CreateObject("probe").AddComponent<UpdateProbe>().Out = &journal.Lines;
    pause.OnPausedChanged = [this](bool paused) { changes.push_back(paused); };
    pause.OnEnteringBackground = [this] { ++backgroundCalls; };
  }
  // The input state is static and would otherwise reach the next test.
  ~FocusPauseTest() override { input::Input::Reset(); }

  static ApplicationSettings Settings() {
    ApplicationSettings settings;
    settings.Headless = true;
    return settings;
  }

  // Runs one 0.02 s frame with `frame` as its input; returns what ran.
  std::vector<std::string> Frame(const InputFrame& frame) {
    backend.Add(frame);
    journal.Lines.clear();
    application.RunFrame(0.02f);
    return journal.Lines;
  }

  Application application;
  // Declared before the input system, whose constructor is given this backend.
  input::ScriptedInputBackend backend;
  input::InputSystem inputSystem;
  FocusPause pause;
  Journal journal;
  std::vector<bool> changes;
  int backgroundCalls = 0;
};

// The pause takes effect in the very frame that reports the lost focus. Two unfocused frames yield
// a single true in the changes, and the first frame after them has no "fixed" step.
TEST_F(FocusPauseTest, LosingTheFocusStopsEverythingButTheDrawingAndFocusBackResumes) {
  EXPECT_THAT(Frame(FocusFrame(true)), ElementsAre("fixed", "update", "animate", "render"));
  EXPECT_THAT(Frame(FocusFrame(false)), ElementsAre("render"));
  const double pausedAt = Time::TimeSinceStart();
  EXPECT_THAT(Frame(FocusFrame(false)), ElementsAre("render"));
  EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), pausedAt) << "the game time stands still while paused";
  EXPECT_TRUE(Application::Paused());
  // The first frame with the focus back runs, and its paused time does not count.
  EXPECT_THAT(Frame(FocusFrame(true)), ElementsAre("update", "animate", "render"));
  EXPECT_THAT(Frame(FocusFrame(true)), ElementsAre("fixed", "update", "animate", "render"));
  EXPECT_THAT(changes, ElementsAre(true, false));
}

// The first frame reports the lost focus and the move to the background together, the second only
// the lost focus, so each callback must have come once.
TEST_F(FocusPauseTest, GoingToTheBackgroundIsPassedOnOnceEvenWhileThePauseBegins) {
  Frame(FocusFrame(false, true));
  Frame(FocusFrame(false));
  EXPECT_EQ(backgroundCalls, 1);
  EXPECT_THAT(changes, ElementsAre(true));
}

}  // namespace
}  // namespace engine
