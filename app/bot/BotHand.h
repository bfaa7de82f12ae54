#pragma once
// The autoplay bot's hand on the screen and the keyboard: four fingers (the joystick's, a tap
// finger for panel buttons, an attack finger and a finger that holds defend) and key presses,
// turned into one frame of input with the phases a touch screen reports (began, moved,
// stationary, ended). Owned by the autoplay driver; the bot sets this frame's gestures, then
// the driver writes them into the frame the input service publishes.

#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"

namespace app {

class BotHand {
 public:
  // Holds the joystick finger at `base` moved by `offset` pixels (down first if it was up).
  void Steer(engine::Vector2 base, engine::Vector2 offset);
  void ReleaseStick();
  // A tap: down at `point` this frame, up at the same point the next. Ignored while the
  // previous tap of that finger is still under way.
  void Tap(engine::Vector2 point);
  void TapAction(engine::Vector2 point);
  // Holds a finger on `point` until released (defend).
  void Hold(engine::Vector2 point);
  void ReleaseHold();
  void PressKey(engine::input::Key key) { _pressed[static_cast<std::size_t>(key)] = true; }
  bool Tapping() const { return _fingers[TapFinger].State != Phase::Up; }
  // A key press waits to be written this frame.
  bool PressingKey() const;
  bool Steering() const { return _fingers[StickFinger].State != Phase::Up; }

  // Writes this frame's touches and keys into `frame` and moves every finger on to its next phase.
  void Write(engine::input::InputFrame& frame);
  // Lifts every finger and forgets pending presses (a new screen, a new state).
  void LetGo();

 private:
  enum class Phase { Up, GoingDown, Down, GoingUp };
  struct Finger {
    Phase State = Phase::Up;
    engine::Vector2 Position{0.0f};
    engine::Vector2 Previous{0.0f};
    bool TapOnly = false;
  };
  static constexpr std::size_t StickFinger = 0;
  static constexpr std::size_t TapFinger = 1;
  static constexpr std::size_t ActionFinger = 2;
  static constexpr std::size_t HoldFinger = 3;

  static void Put(Finger& finger, engine::Vector2 point);
  static void Lift(Finger& finger);
  static void StartTap(Finger& finger, engine::Vector2 point);
  static void WriteFinger(Finger& finger, int fingerId, engine::input::InputFrame& frame);

  std::array<Finger, 4> _fingers{};
  std::array<bool, engine::input::KeyCount> _pressed{};
};

}  // namespace app
