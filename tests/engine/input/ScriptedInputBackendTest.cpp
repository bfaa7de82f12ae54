/*
 * Checks that a scripted backend replays a list of InputFrames one per Poll, goes idle after the
 * last one, and can show the first finger as the left mouse button. The timeline tests call Poll
 * directly and compare whole frames, while the mirror cases go through an InputSystem and read the
 * result from Input. The engine state is reset around each test because the touch-as-mouse switch
 * is set through Input and would otherwise leak into the next test.
 */
#include "engine/input/ScriptedInputBackend.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/ResetEngineState.h"

namespace engine::input {
namespace {

InputFrame WithTouch(int id, Vector2 position, TouchPhase phase) {
  InputFrame frame;
  frame.Touches.push_back(Touch{id, position, Vector2(0.0f), 1.0f, phase});
  return frame;
}

class ScriptedInputBackendTest : public testing::Test {
 protected:
  void SetUp() override { testing_support::ResetEngineState(); }
  void TearDown() override { testing_support::ResetEngineState(); }
};

TEST_F(ScriptedInputBackendTest, PlaysTheTimelineInOrderThenGoesIdleKeepingTheScreenSize) {
  InputFrame first = WithTouch(0, Vector2(10.0f, 20.0f), TouchPhase::Began);
  first.ScreenSize = Vector2(2400.0f, 1080.0f);
  InputFrame second;
  second.Press(Key::Q);
  second.ScreenSize = first.ScreenSize;
  ScriptedInputBackend backend({first, second});
  // With mirroring on, the finger would also be written into the mouse of the first frame, and the
  // polled frame would no longer equal the scripted one.
  backend.SetMirrorTouchesAsMouse(false);

  InputFrame polled;
  backend.Poll(polled);
  EXPECT_EQ(polled, first);
  backend.Poll(polled);
  EXPECT_EQ(polled, second);
  EXPECT_TRUE(backend.Finished());
  // One poll past the end: touches and keys are cleared, the screen size stays, and the idle poll
  // is not counted, so FramesPlayed remains 2.
  backend.Poll(polled);
  EXPECT_TRUE(polled.Touches.empty());
  EXPECT_TRUE(polled.HeldKeys.none());
  EXPECT_EQ(polled.ScreenSize, Vector2(2400.0f, 1080.0f));
  EXPECT_EQ(backend.FramesPlayed(), 2u);
}

struct MirrorCase {
  const char* Name;
  bool SwitchOn;
  std::vector<std::string> Expected;  // mouse flags per frame for a down, move, lift
};

class ScriptedMouseMirror : public testing::TestWithParam<MirrorCase> {
 protected:
  void SetUp() override { testing_support::ResetEngineState(); }
  void TearDown() override { testing_support::ResetEngineState(); }
};

TEST_P(ScriptedMouseMirror, TheFirstFingerIsTheMouseOnlyWhileTouchesArriveAsMouseEvents) {
  // Finger id 3 instead of 0 shows that mirroring does not depend on the id.
  ScriptedInputBackend backend({WithTouch(3, Vector2(5.0f, 6.0f), TouchPhase::Began), WithTouch(3, Vector2(7.0f, 8.0f), TouchPhase::Moved),
                                WithTouch(3, Vector2(9.0f, 9.0f), TouchPhase::Ended), InputFrame{}});
  InputSystem system(backend);
  // The system is already attached, so this call has to reach the backend through it.
  Input::SetSimulateMouseWithTouches(GetParam().SwitchOn);
  for (std::size_t i = 0; i < GetParam().Expected.size(); ++i) {
    system.PollInput();
    const std::string flags = std::string(Input::LeftMouseDown() ? "D" : "") + (Input::LeftMouseHeld() ? "H" : "") + (Input::LeftMouseUp() ? "U" : "");
    EXPECT_EQ(flags, GetParam().Expected[i]) << "frame " << i;
    // The fourth frame has no touch to compare with. GetTouch takes a place in the list, so finger
    // 3 is found at 0.
    if (GetParam().SwitchOn && i < 3) {
      EXPECT_EQ(Input::MousePosition(), Input::GetTouch(0).Position);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedMouseMirror,
                         testing::Values(MirrorCase{"SwitchOn", true, {"DH", "H", "U", ""}}, MirrorCase{"SwitchOff", false, {"", "", "", ""}}),
                         [](const testing::TestParamInfo<MirrorCase>& testCase) { return testCase.param.Name; });

TEST_F(ScriptedInputBackendTest, AFrameWithItsOwnMouseIsNotOverwrittenByTheFirstFinger) {
  InputFrame frame = WithTouch(0, Vector2(50.0f, 50.0f), TouchPhase::Began);
  frame.Mouse = MouseState{Vector2(300.0f, 200.0f), true, true, false};
  ScriptedInputBackend backend({frame});
  InputFrame polled;
  backend.Poll(polled);
  EXPECT_EQ(polled.Mouse.Position, Vector2(300.0f, 200.0f));
}

}  // namespace
}  // namespace engine::input
