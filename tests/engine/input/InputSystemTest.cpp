/*
 * Checks how an InputSystem carries a backend's input to the static Input queries and a backend's
 * wish to stop to the frame loop. One test plays a scripted key press through an Application and
 * records what a component reads in each Update; the other follows a switch and a stop through a
 * stub backend. Input and Time are reached through static calls, so the fixture resets the engine
 * state before and after each test.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "tests/support/ResetEngineState.h"

namespace engine::input {
namespace {

// Notes the Q key as every Update of the frame sees it.
class KeyWatcher : public Component {
  ENGINE_COMPONENT(KeyWatcher)

 public:
  std::vector<bool> Seen;

 protected:
  void Update() override { Seen.push_back(Input::GetKeyDown(Key::Q)); }
};

class StopAfterFirstPoll final : public InputBackend {
 public:
  void Poll(InputFrame& frame) override {
    frame.ClearInput();
    _polled = true;
  }
  void SetTouchMouseEvents(bool enabled) override { TouchMouseEvents = enabled; }
  // Turns false after one Poll, so Run has to end by itself long before the frame limit.
  bool KeepRunning() const override { return !_polled; }
  bool TouchMouseEvents = true;

 private:
  bool _polled = false;
};

class InputSystemTest : public testing::Test {
 protected:
  void SetUp() override { testing_support::ResetEngineState(); }
  void TearDown() override { testing_support::ResetEngineState(); }
};

TEST_F(InputSystemTest, UpdatesSeeTheInputOfTheirOwnFrame) {
  InputFrame pressQ;
  pressQ.Press(Key::Q);
  ScriptedInputBackend backend({InputFrame{}, pressQ, InputFrame{}});
  Application application(ApplicationSettings{});
  InputSystem system(backend);
  application.AddSystem(system);
  auto& watcher = application.GetScene().CreateObject("Watcher").AddComponent<KeyWatcher>();

  for (int frame = 0; frame < 3; ++frame) application.RunFrame(1.0f / 60.0f);
  // The press sits in the second scripted frame. Polling after the updates instead of before them
  // would show it one frame late.
  EXPECT_EQ(watcher.Seen, (std::vector<bool>{false, true, false}));
}

TEST_F(InputSystemTest, TheTouchMouseSwitchReachesTheBackendAndABackendThatStopsEndsTheRun) {
  StopAfterFirstPoll backend;
  // Set before the system exists, so constructing the system has to hand over the current value.
  Input::SetSimulateMouseWithTouches(false);
  InputSystem system(backend);
  EXPECT_FALSE(backend.TouchMouseEvents) << "a backend attached later gets the current switch";
  Input::SetSimulateMouseWithTouches(true);
  EXPECT_TRUE(backend.TouchMouseEvents);

  ApplicationSettings settings;
  settings.FrameLimit = 100;
  Application application(settings);
  application.AddSystem(system);
  application.Run();
  EXPECT_EQ(Time::FrameCount(), 1u);
}

}  // namespace
}  // namespace engine::input
