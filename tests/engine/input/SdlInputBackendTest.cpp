/*
 * Checks how SdlInputBackend turns SDL events into the input of one frame after another: touches
 * with phases, the left mouse button, keys, the screen size and the request to stop. Small
 * builders fill SDL_Event values by hand, and Play passes them to HandleEvent and closes each
 * group with BuildFrame, so the tests open no window. The backend carries its state from frame to
 * frame and from one Play to the next, so the order of the groups is part of what is tested. Phase
 * and button timing are tables of event groups with one expected string per frame; the other tests
 * compare positions, sizes and keys directly.
 */
#include "engine/input/SdlInputBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine::input {
namespace {

// The touch device used unless a test names another. It has to differ from SDL_MOUSE_TOUCHID,
// whose touches the backend drops.
constexpr SDL_TouchID Screen = 7;

// SDL gives finger positions as fractions of the window, 0 to 1, measured from the top left.
// Fields not set here stay zero through the empty braces.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = Screen) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.pressure = 1.0f;
  return event;
}
SDL_Event Down(SDL_FingerID finger, float x = 0.5f, float y = 0.5f) { return Finger(SDL_FINGERDOWN, finger, x, y); }
// The default position differs from Down's, so a Down followed by a Move describes a finger that
// has really travelled.
SDL_Event Move(SDL_FingerID finger, float x = 0.6f, float y = 0.6f) { return Finger(SDL_FINGERMOTION, finger, x, y); }
SDL_Event Up(SDL_FingerID finger, float x = 0.6f, float y = 0.6f) { return Finger(SDL_FINGERUP, finger, x, y); }

// Here x and y count from the window's top left in window units, not as fractions. A `which` of
// SDL_TOUCH_MOUSEID marks an event SDL made from a touch; the default 0 stands for a real mouse.
SDL_Event MouseButton(bool pressed, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event KeyEvent(bool pressed, SDL_Scancode code, bool repeat = false) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// For SDL_WINDOWEVENT_SIZE_CHANGED, data1 and data2 are the new width and height; the focus events
// leave them at 0.
SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// Feeds each inner list as the events of one frame and returns the frames built.
std::vector<InputFrame> Play(SdlInputBackend& backend, const std::vector<std::vector<SDL_Event>>& frames) {
  std::vector<InputFrame> built;
  for (const auto& events : frames) {
    for (const SDL_Event& event : events) backend.HandleEvent(event);
    // A frame is built for an empty list too. Such frames show what happens with no new events,
    // such as a held finger turning stationary or a delayed release arriving.
    built.emplace_back();
    backend.BuildFrame(built.back());
  }
  return built;
}

// "0:began 1:moved" for a frame's touches, in report order.
std::string Phases(const InputFrame& frame) {
  // Indexed by the numeric value of the phase, so the order must match the enumerators of Touch's
  // phase type; a phase added there needs a name here, or the lookup reads the wrong entry or past
  // the end.
  static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
  std::string text;
  for (const Touch& touch : frame.Touches) {
    if (!text.empty()) text += ' ';
    text += std::to_string(touch.FingerId) + ':' + names[static_cast<int>(touch.Phase)];
  }
  return text;
}

// Frames and Expected run in parallel, one string per inner list. An empty string means the frame
// reports no touches.
struct TouchCase {
  const char* Name;
  std::vector<std::vector<SDL_Event>> Frames;
  std::vector<std::string> Expected;  // Phases() of each frame
};

class SdlTouchPhases : public testing::TestWithParam<TouchCase> {};

TEST_P(SdlTouchPhases, FingersAreReportedWithTheirPhaseFrameByFrame) {
  SdlInputBackend backend;
  const std::vector<InputFrame> frames = Play(backend, GetParam().Frames);
  // Stops the test on a length mismatch, because the loop below indexes Expected by frame number.
  ASSERT_EQ(frames.size(), GetParam().Expected.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(Phases(frames[i]), GetParam().Expected[i]) << "frame " << i;
}

// The ids in the strings are the backend's own small numbers, not SDL's: 900 becomes 0 and 901
// becomes 1. Touches are listed in order of arrival, not by id, so LowestFreeIdIsTaken ends with
// "1:stationary 0:began". The case names become test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlTouchPhases,
    testing::Values(
        TouchCase{"DownMoveHoldLift", {{Down(900)}, {Move(900)}, {}, {Up(900)}, {}},
                  {"0:began", "0:moved", "0:stationary", "0:ended", ""}},
        // A quick tap inside one frame must still end in a later frame, or no button sees it.
        TouchCase{"DownAndUpInOneFrame", {{Down(900), Up(900)}, {}, {}}, {"0:began", "0:ended", ""}},
        TouchCase{"SecondFingerGetsTheNextId", {{Down(900)}, {Down(901)}, {Up(900)}, {Move(901)}},
                  {"0:began", "0:stationary 1:began", "0:ended 1:stationary", "1:moved"}},
        // A new finger right after a lift must not inherit the lifted finger's table entry:
        // the id rests for one frame.
        TouchCase{"ALiftedIdRestsForOneFrame", {{Down(900)}, {Up(900)}, {Down(950)}, {Up(950)}, {Down(960)}},
                  {"0:began", "0:ended", "1:began", "1:ended", "0:began"}},
        TouchCase{"LowestFreeIdIsTaken", {{Down(1), Down(2)}, {Up(1)}, {}, {Down(3)}},
                  {"0:began 1:began", "0:ended 1:stationary", "1:stationary", "1:stationary 0:began"}},
        // Focus came back with a finger already on the glass: it never "begins".
        TouchCase{"FingerFirstSeenMovingIsReportedMoving", {{Move(42)}, {}}, {"0:moved", "0:stationary"}},
        TouchCase{"FocusLossCancelsFingers", {{Down(900)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {}}, {"0:began", "0:cancelled", ""}},
        TouchCase{"UpOfAnUnknownFingerIsIgnored", {{Up(5)}}, {""}},
        // SDL can turn mouse clicks into touches; the game folds the mouse in itself.
        TouchCase{"MouseMadeTouchesAreIgnored", {{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}}, {""}}),
    [](const testing::TestParamInfo<TouchCase>& testCase) { return testCase.param.Name; });

// Down at (0.25, 0.25) of 800 x 600 is 200 across and 150 from the top, so y is 600 - 150 = 450.
// Moving to (0.5, 1.0) reaches the bottom edge at (400, 0), a delta of (200, -450).
TEST(SdlInputBackend, TouchPositionsBecomeWindowPixelsWithTheOriginAtTheBottomLeft) {
  SdlInputBackend backend;
  backend.SetWindowSize(Vector2(800.0f, 600.0f));
  const auto frames = Play(backend, {{Down(1, 0.25f, 0.25f)}, {Move(1, 0.5f, 1.0f)}});
  EXPECT_EQ(frames[0].Touches[0].Position, Vector2(200.0f, 450.0f));
  EXPECT_EQ(frames[1].Touches[0].Position, Vector2(400.0f, 0.0f));
  EXPECT_EQ(frames[1].Touches[0].DeltaPosition, Vector2(200.0f, -450.0f));
  EXPECT_EQ(frames[1].ScreenSize, Vector2(800.0f, 600.0f));
}

// SDL's fractions are rounded to floats; the point touched still comes back to the exact
// pixel (a finger on a control's centre is on it, not a hair beside it), on every row and
// column of a phone-sized and a 4K screen, and a quarter pixel stays a quarter pixel.
TEST(SdlInputBackend, EveryPixelTouchedComesBackExactly) {
  for (const Vector2 screen : {Vector2(1280.0f, 720.0f), Vector2(3840.0f, 2160.0f)}) {
    SdlInputBackend backend;
    backend.SetWindowSize(screen);
    // The bound is inclusive, so the last row gives a fraction of exactly 1 and must land on y =
    // 0.
    for (int row = 0; row <= static_cast<int>(screen.y); ++row) {
      const float fromTop = static_cast<float>(row) / screen.y;
      const float column = static_cast<float>(row % static_cast<int>(screen.x)) + 0.25f;
      // The Up in a second frame ends the touch before the next row reuses the same backend and
      // finger; otherwise Touches[0] could still be the previous row's touch.
      const auto frames = Play(backend, {{Down(1, column / screen.x, fromTop)}, {Up(1, column / screen.x, fromTop)}});
      ASSERT_EQ(frames[0].Touches[0].Position, Vector2(column, screen.y - static_cast<float>(row)))
          << "row " << row << " on " << screen.x << "x" << screen.y;
    }
  }
}

TEST(SdlInputBackend, AResizedWindowChangesTheScreenSizeAndTheTouchMapping) {
  SdlInputBackend backend;
  // The resize comes before the touch in the same frame, and the touch must already use the new
  // size: the top right corner (1, 0) maps to (2400, 1080).
  const auto frames = Play(backend, {{Window(SDL_WINDOWEVENT_SIZE_CHANGED, 2400, 1080), Down(1, 1.0f, 0.0f)}});
  EXPECT_EQ(frames[0].ScreenSize, Vector2(2400.0f, 1080.0f));
  EXPECT_EQ(frames[0].Touches[0].Position, Vector2(2400.0f, 1080.0f));
}

struct MouseCase {
  const char* Name;
  std::vector<std::vector<SDL_Event>> Frames;
  std::vector<std::string> Expected;  // "D", "H", "U" flags set per frame
};

// The letters come out in the fixed order D, H, U, so the press frame reads "DH": Held is already
// set together with Down.
std::string Flags(const MouseState& mouse) {
  return std::string(mouse.Down ? "D" : "") + (mouse.Held ? "H" : "") + (mouse.Up ? "U" : "");
}

class SdlMouseButton : public testing::TestWithParam<MouseCase> {};

TEST_P(SdlMouseButton, TheLeftButtonIsDownHeldAndUpInTheRightFrames) {
  SdlInputBackend backend;
  const auto frames = Play(backend, GetParam().Frames);
  ASSERT_EQ(frames.size(), GetParam().Expected.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(Flags(frames[i].Mouse), GetParam().Expected[i]) << "frame " << i;
}

// A click inside one frame puts off its release: "DH" first, then "U" in the next frame although
// no event arrives there. Held is already off in the frame that reports Up.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlMouseButton,
    testing::Values(MouseCase{"Click", {{MouseButton(true, 10, 10)}, {}, {MouseButton(false, 10, 10)}, {}}, {"DH", "H", "U", ""}},
                    MouseCase{"ClickInsideOneFrame", {{MouseButton(true, 10, 10), MouseButton(false, 10, 10)}, {}, {}}, {"DH", "U", ""}},
                    MouseCase{"RightButtonIsIgnored", {{MouseButton(true, 10, 10, 0, SDL_BUTTON_RIGHT)}}, {""}},
                    MouseCase{"FocusLossReleases", {{MouseButton(true, 10, 10)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {}}, {"DH", "U", ""}}),
    [](const testing::TestParamInfo<MouseCase>& testCase) { return testCase.param.Name; });

// The scale applies to the window size as well as to positions: 800 x 600 at 2 gives 1600 x 1200.
// The mouse at (100, 50) becomes (200, 1200 - 100), and the touch a quarter in from the top left
// becomes (400, 1200 - 300).
TEST(SdlInputBackend, OnAHighDpiDisplayPositionsAndTheScreenAreInDrawablePixels) {
  SdlInputBackend backend;
  backend.SetWindowSize(Vector2(800.0f, 600.0f));
  backend.SetPixelsPerPoint(Vector2(2.0f, 2.0f));
  const auto frames = Play(backend, {{MouseButton(true, 100, 50), Down(1, 0.25f, 0.25f)}});
  EXPECT_EQ(frames[0].ScreenSize, Vector2(1600.0f, 1200.0f)) << "the size the renderer draws at";
  EXPECT_EQ(frames[0].Mouse.Position, Vector2(200.0f, 1100.0f));
  EXPECT_EQ(frames[0].Touches[0].Position, Vector2(400.0f, 900.0f));
}

TEST(SdlInputBackend, MousePositionsAreFlippedToTheBottomLeftOrigin) {
  SdlInputBackend backend;
  backend.SetWindowSize(Vector2(800.0f, 600.0f));
  const auto frames = Play(backend, {{MouseButton(true, 100, 50)}});
  EXPECT_EQ(frames[0].Mouse.Position, Vector2(100.0f, 550.0f));
}

TEST(SdlInputBackend, TouchMadeMouseEventsCountOnlyWhileTheSwitchIsOn) {
  SdlInputBackend backend;
  backend.SetTouchMouseEvents(true);
  auto frames = Play(backend, {{MouseButton(true, 5, 5, SDL_TOUCH_MOUSEID)}, {MouseButton(false, 5, 5, SDL_TOUCH_MOUSEID)}});
  EXPECT_EQ(Flags(frames[0].Mouse), "DH");
  EXPECT_EQ(Flags(frames[1].Mouse), "U");

  backend.SetTouchMouseEvents(false);
  // Runs on the same backend, so the first frame also shows that the Up flag of the earlier
  // release lasted one frame only.
  frames = Play(backend, {{MouseButton(true, 5, 5, SDL_TOUCH_MOUSEID)}, {MouseButton(true, 5, 5)}});
  EXPECT_EQ(Flags(frames[0].Mouse), "");
  EXPECT_EQ(Flags(frames[1].Mouse), "DH") << "a real mouse still counts";
}

// Q goes down and up within the second frame, yet is both Pressed and Held there and free in the
// third. W's release, coming alone, clears Held in the very frame it arrives.
TEST(SdlInputBackend, KeysAreHeldUntilReleasedAndPressedOnlyInTheirFirstFrame) {
  SdlInputBackend backend;
  const auto frames = Play(backend, {{KeyEvent(true, SDL_SCANCODE_W)},
                                     {KeyEvent(true, SDL_SCANCODE_W, true), KeyEvent(true, SDL_SCANCODE_Q), KeyEvent(false, SDL_SCANCODE_Q)},
                                     {KeyEvent(false, SDL_SCANCODE_W)},
                                     {}});
  EXPECT_TRUE(frames[0].Held(Key::W));
  EXPECT_TRUE(frames[0].Pressed(Key::W));
  EXPECT_TRUE(frames[1].Held(Key::W));
  EXPECT_FALSE(frames[1].Pressed(Key::W)) << "a repeat is not a new press";
  EXPECT_TRUE(frames[1].Pressed(Key::Q)) << "a press released in the same frame still counts";
  EXPECT_TRUE(frames[1].Held(Key::Q));
  EXPECT_FALSE(frames[2].Held(Key::W));
  EXPECT_FALSE(frames[2].Held(Key::Q));
  EXPECT_TRUE(frames[3].HeldKeys.none());
}

// Scancodes name a key's place rather than the letter the layout prints on it. SDL numbers the
// digit row 1 to 9 and then 0, so 0 and 9 are both tried: an offset counted up from 0 would go
// wrong.
TEST(SdlInputBackend, KeysFollowTheirPositionOnTheKeyboard) {
  SdlInputBackend backend;
  const auto frames = Play(backend, {{KeyEvent(true, SDL_SCANCODE_J), KeyEvent(true, SDL_SCANCODE_0), KeyEvent(true, SDL_SCANCODE_9),
                                      KeyEvent(true, SDL_SCANCODE_F12), KeyEvent(true, SDL_SCANCODE_LSHIFT)}});
  for (Key key : {Key::J, Key::Num0, Key::Num9, Key::F12, Key::LeftShift}) EXPECT_TRUE(frames[0].Held(key)) << KeyName(key);
  // The count catches an event that sets a second, unwanted key beside the right one.
  EXPECT_EQ(frames[0].HeldKeys.count(), 5u);
}

// No key-up event is sent for D; losing focus alone has to release it, or the key would stay held.
TEST(SdlInputBackend, FocusLossReleasesHeldKeys) {
  SdlInputBackend backend;
  const auto frames = Play(backend, {{KeyEvent(true, SDL_SCANCODE_D)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}});
  EXPECT_FALSE(frames[1].Held(Key::D));
}

TEST(SdlInputBackend, ClosingTheWindowStopsTheRun) {
  SdlInputBackend backend;
  EXPECT_TRUE(backend.KeepRunning());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The answer changes as soon as the event is handled, with no BuildFrame in between.
  backend.HandleEvent(quit);
  EXPECT_FALSE(backend.KeepRunning());
}

}  // namespace
}  // namespace engine::input
