/*
 * Turns taps and hand-written touches into recording text: a header line, then one JSON object for
 * each frame from 1 up. Every frame is looked up in both lists, and one without a match is written
 * without touches.
 */
#include "tests/e2e/TapRecording.h"

namespace testing_support {
namespace {

constexpr int Began = 0;
constexpr int Ended = 3;

std::string Finger(ScreenPoint at, int phase) {
  return "[{\"id\": 0, \"x\": " + std::to_string(at.X) + ", \"y\": " + std::to_string(at.Y) +
         ", \"phase\": " + std::to_string(phase) + ", \"pressure\": 1}]";
}

// The first match wins, and taps come before given touches. A tap at 5 fills frames 5 and 6, so a
// later entry's tap at 6 would lose its Began.
std::string TouchesOf(int frame, const std::vector<Tap>& taps, const std::vector<FrameTouches>& touches) {
  for (const Tap& tap : taps) {
    if (frame == tap.Frame) return Finger(tap.At, Began);
    if (frame == tap.Frame + 1) return Finger(tap.At, Ended);
  }
  for (const FrameTouches& given : touches) {
    if (frame == given.Frame) return given.Touches;
  }
  return {};
}

}  // namespace

std::string TapRecording(int frames, const std::vector<Tap>& taps, const std::vector<FrameTouches>& touches) {
  std::string text = "{\"input\": \"morrowhilldon\", \"version\": 1}\n";
  for (int frame = 1; frame <= frames; ++frame) {
    const std::string fingers = TouchesOf(frame, taps, touches);
    text += "{\"frame\": " + std::to_string(frame) + (frame == 1 ? ", \"screen\": [1280, 720]" : "") +
            (fingers.empty() ? "" : ", \"touches\": " + fingers) + "}\n";
  }
  return text;
}

// The login's answer arrives in the frame after the tap; the start panel is up well before 15.
std::vector<Tap> LogInAndStartNewGame() { return {{5, LoginButton}, {15, NewGameButtonWithoutSave}}; }

}  // namespace testing_support
