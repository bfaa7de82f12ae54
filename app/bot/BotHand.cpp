/*
 * Turns the gestures asked for during a frame into touch phases and key presses. The gesture calls
 * only change a finger's state and position; Write reports each finger that is not up and moves
 * its state on. Gestures must therefore be set before Write, and a finger takes at least two
 * writes to go down and up.
 */
#include "app/bot/BotHand.h"

namespace app {

using engine::input::Touch;
using engine::input::TouchPhase;

void BotHand::Put(Finger& finger, engine::Vector2 point) {
  if (finger.State == Phase::Up) finger.State = Phase::GoingDown;
  finger.Position = point;
}

void BotHand::Lift(Finger& finger) {
  if (finger.State == Phase::GoingDown) {
    // The touch has not been reported as begun, so it is dropped without an end.
    finger.State = Phase::Up;  // never reached the screen
  } else if (finger.State == Phase::Down) {
    finger.State = Phase::GoingUp;
  }
}

void BotHand::StartTap(Finger& finger, engine::Vector2 point) {
  // A tap under way keeps its own point, so a second call cannot move it between down and up.
  if (finger.State != Phase::Up) return;
  finger.State = Phase::GoingDown;
  finger.Position = point;
  finger.TapOnly = true;
}

void BotHand::Steer(engine::Vector2 base, engine::Vector2 offset) {
  Finger& stick = _fingers[StickFinger];
  // The joystick belongs to the finger that went down on its base.
  if (stick.State == Phase::Up) {
    Put(stick, base);
    return;
  }
  // Steering in the frame the finger goes down leaves it on the base; the offset counts from the
  // next frame, after Began is written.
  if (stick.State == Phase::Down) stick.Position = base + offset;
}

void BotHand::ReleaseStick() { Lift(_fingers[StickFinger]); }
void BotHand::Tap(engine::Vector2 point) { StartTap(_fingers[TapFinger], point); }
void BotHand::TapAction(engine::Vector2 point) { StartTap(_fingers[ActionFinger], point); }
void BotHand::Hold(engine::Vector2 point) {
  if (_fingers[HoldFinger].State == Phase::Up) Put(_fingers[HoldFinger], point);
}
void BotHand::ReleaseHold() { Lift(_fingers[HoldFinger]); }

bool BotHand::PressingKey() const {
  for (const bool pressed : _pressed) {
    if (pressed) return true;
  }
  return false;
}

void BotHand::LetGo() {
  for (Finger& finger : _fingers) {
    // Taps end by themselves after two writes, so they are left to finish.
    if (!finger.TapOnly) Lift(finger);
  }
  _pressed.fill(false);
}

void BotHand::WriteFinger(Finger& finger, int fingerId, engine::input::InputFrame& frame) {
  if (finger.State == Phase::Up) return;
  Touch touch;
  touch.FingerId = fingerId;
  touch.Position = finger.Position;
  touch.Pressure = 1.0f;
  switch (finger.State) {
    case Phase::GoingDown:
      touch.Phase = TouchPhase::Began;
      // A tap skips Down: Began in this write, Ended in the next.
      finger.State = finger.TapOnly ? Phase::GoingUp : Phase::Down;
      break;
    case Phase::Down:
      touch.Phase = finger.Position == finger.Previous ? TouchPhase::Stationary : TouchPhase::Moved;
      touch.DeltaPosition = finger.Position - finger.Previous;
      break;
    case Phase::GoingUp:
      touch.Phase = TouchPhase::Ended;
      touch.DeltaPosition = finger.Position - finger.Previous;
      finger.State = Phase::Up;
      finger.TapOnly = false;
      break;
    case Phase::Up: break;
  }
  // The next delta is measured from the point just reported.
  finger.Previous = finger.Position;
  frame.Touches.push_back(touch);
}

void BotHand::Write(engine::input::InputFrame& frame) {
  frame.ClearInput();
  for (std::size_t index = 0; index < _fingers.size(); ++index) WriteFinger(_fingers[index], static_cast<int>(index) + 1, frame);
  for (std::size_t key = 0; key < _pressed.size(); ++key) {
    if (!_pressed[key]) continue;
    frame.HeldKeys.set(key);
    frame.PressedKeys.set(key);
  }
  // A key is held for one written frame only.
  _pressed.fill(false);
}

}  // namespace app
