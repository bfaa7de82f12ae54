#pragma once
// Everything the Input service reports for one frame: the value a backend fills in, the
// Input service publishes, a recording stores per line and a scripted timeline is made of.

#include <bitset>
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/PadButton.h"
#include "engine/input/Touch.h"

namespace engine::input {

// The left mouse button, the pointer position (pixels, origin bottom-left) and the wheel.
struct MouseState {
  Vector2 Position{0.0f};
  bool Down = false;  // went down this frame
  bool Held = false;  // down now (also in the frame it went down)
  bool Up = false;    // came up this frame
  // Wheel notches turned this frame: positive away from the user (up), negative towards.
  float Wheel = 0.0f;
  bool IsIdle() const { return !Down && !Held && !Up && Wheel == 0.0f; }
  bool operator==(const MouseState&) const = default;
};

// The game pads, merged into one: connected while any pad is plugged in; the left stick with
// its dead zone removed (each axis -1..1, up positive); buttons held, pressed and released.
struct PadState {
  bool Connected = false;
  Vector2 LeftStick{0.0f};
  std::bitset<PadButtonCount> HeldButtons;
  std::bitset<PadButtonCount> PressedButtons;   // went down this frame (a subset of HeldButtons)
  std::bitset<PadButtonCount> ReleasedButtons;  // came up this frame

  bool Held(PadButton button) const { return HeldButtons.test(static_cast<std::size_t>(button)); }
  bool Pressed(PadButton button) const { return PressedButtons.test(static_cast<std::size_t>(button)); }
  bool Released(PadButton button) const { return ReleasedButtons.test(static_cast<std::size_t>(button)); }
  void Press(PadButton button) {
    HeldButtons.set(static_cast<std::size_t>(button));
    PressedButtons.set(static_cast<std::size_t>(button));
  }
  // The player did something with the pad this frame (a button went down, the stick is out).
  bool InUse() const { return PressedButtons.any() || LeftStick != Vector2(0.0f); }
  bool operator==(const PadState&) const = default;
};

struct InputFrame {
  static constexpr Vector2 DefaultScreenSize{1280.0f, 720.0f};
  // The fingers a frame holds room for from the start (a whole hand on a tablet and more), so
  // play does not grow the touch lists; a frame with more fingers still keeps them all.
  static constexpr std::size_t ReservedFingers = 10;

  std::vector<Touch> Touches;
  MouseState Mouse;
  std::bitset<KeyCount> HeldKeys;
  std::bitset<KeyCount> PressedKeys;  // went down this frame (a subset of HeldKeys)
  // The window's size in pixels; the headless screen is 1280x720.
  Vector2 ScreenSize = DefaultScreenSize;
  PadState Pad;
  // False while the window does not have the keyboard focus (another window is in front).
  bool Focused = true;
  // True in the frame the system said the program goes to the background (a phone's home key).
  bool EnteringBackground = false;

  bool Held(Key key) const { return HeldKeys.test(static_cast<std::size_t>(key)); }
  bool Pressed(Key key) const { return PressedKeys.test(static_cast<std::size_t>(key)); }
  // Held and pressed this frame, as a key that went down this frame is.
  void Press(Key key) {
    HeldKeys.set(static_cast<std::size_t>(key));
    PressedKeys.set(static_cast<std::size_t>(key));
  }
  void Hold(Key key) { HeldKeys.set(static_cast<std::size_t>(key)); }

  // Keeps the screen size and the touch list's storage; the window counts as focused.
  void ClearInput() {
    Touches.clear();
    Mouse = MouseState{Mouse.Position};
    HeldKeys.reset();
    PressedKeys.reset();
    Pad = PadState{};
    Focused = true;
    EnteringBackground = false;
  }

  bool operator==(const InputFrame&) const = default;
};

}  // namespace engine::input
