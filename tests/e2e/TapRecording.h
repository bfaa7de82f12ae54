#pragma once
// Input recordings for whole-program runs on a 1280x720 screen: taps (a finger down in one
// frame, up in the next) and the positions of the login and start panels' buttons in the
// shipped Main.scene, so a run can log in and start a new game before it plays.

#include <string>
#include <vector>

namespace testing_support {

struct ScreenPoint {
  int X;
  int Y;  // from the bottom edge
};

// The buttons' centres at 1280x720 (the canvas's reference height, so one pixel is one unit).
inline constexpr ScreenPoint LoginButton{640, 310};
// With no save the continue button is hidden and the column closes up.
inline constexpr ScreenPoint NewGameButtonWithoutSave{640, 374};
inline constexpr ScreenPoint LogoutButtonWithoutSave{640, 286};

struct Tap {
  int Frame;
  ScreenPoint At;
};

// Frames whose touches are given by hand (the joystick drag), keyed by frame number.
struct FrameTouches {
  int Frame;
  std::string Touches;  // the JSON array of the frame's touches
};

// A recording of `frames` frames at 1280x720 with these taps and hand-written touches.
std::string TapRecording(int frames, const std::vector<Tap>& taps, const std::vector<FrameTouches>& touches = {});

// The taps that log in at the first start and start a new game: play is on from about frame 45.
std::vector<Tap> LogInAndStartNewGame();

}  // namespace testing_support
