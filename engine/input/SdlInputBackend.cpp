/*
 * Gathers SDL events into stored finger, mouse, key and pad state, then copies that state into one
 * InputFrame per poll. The event handlers only change the stored state; BuildFrame copies it out
 * and afterwards clears what belongs to a single frame, such as movement, wheel turns and down or
 * up flags. A release that comes before its press was reported is held back and applied after the
 * copy. Since building uses up these one-frame values, BuildFrame has to run once per frame, after
 * that frame's events.
 */
#include "engine/input/SdlInputBackend.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::input {
namespace {

constexpr double SubpixelsPerPixel = 256.0;

// Works in double, so the cast is the only float rounding: 100.00005 times 256 is 25600.0128,
// which rounds to 25600 and gives exactly 100.
float SnappedToSubpixels(double pixels) {
  return static_cast<float>(std::round(pixels * SubpixelsPerPixel) / SubpixelsPerPixel);
}

// The range cases add the offset from the first scancode to the first Key, so A to Z, Num1 to Num9
// and F1 to F12 must stay contiguous and in this order in Key: SDL_SCANCODE_C is 2 past A and
// gives Key::C. A scancode without a match gives nullopt, and OnKey ignores it.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  // SDL orders the digit row 1..9, 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

}  // namespace

SdlInputBackend::SdlInputBackend(SDL_Window* window) : _window(window) {
  // The game folds the mouse into its finger table itself; mouse-made touches would count twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SetTouchMouseEvents(true);
  RefreshWindowSize();
  if (_window != nullptr) _pads.Start();
  _fingers.reserve(16);
  _restingIds.reserve(16);
}

// Runs on each poll, so the scale follows the window too. A 1280x720 window with a 2560x1440
// drawable gives 2 pixels per point and a ScreenSize of 2560x1440. With no window, the values set
// from outside stay.
void SdlInputBackend::RefreshWindowSize() {
  if (_window == nullptr) return;
  int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(_window, &width, &height);
  SDL_GL_GetDrawableSize(_window, &pixelWidth, &pixelHeight);
  // Keeps the last usable size, as a zero would end up as a divisor below.
  if (width <= 0 || height <= 0) return;  // minimised
  _windowSize = Vector2(static_cast<float>(width), static_cast<float>(height));
  _pixelsPerPoint = pixelWidth > 0 && pixelHeight > 0
                        ? Vector2(static_cast<float>(pixelWidth) / _windowSize.x, static_cast<float>(pixelHeight) / _windowSize.y)
                        : Vector2(1.0f, 1.0f);
}

void SdlInputBackend::Poll(InputFrame& frame) {
  // Comes before the events, because the handlers convert positions to pixels with this size and
  // scale.
  RefreshWindowSize();
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  }
  BuildFrame(frame);
}

void SdlInputBackend::SetTouchMouseEvents(bool enabled) {
  _touchMouseEvents = enabled;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, enabled ? "1" : "0");
}

void SdlInputBackend::HandleEvent(const SDL_Event& event) {
  if (_pads.HandleEvent(event)) return;
  switch (event.type) {
    case SDL_FINGERDOWN: OnFingerDown(event.tfinger); break;
    case SDL_FINGERMOTION: OnFingerMotion(event.tfinger); break;
    case SDL_FINGERUP: OnFingerUp(event.tfinger); break;
    case SDL_MOUSEBUTTONDOWN: OnMouseButton(event.button, true); break;
    case SDL_MOUSEBUTTONUP: OnMouseButton(event.button, false); break;
    case SDL_MOUSEMOTION:
      // SDL's own touch-made mouse events carry SDL_TOUCH_MOUSEID; the switch decides on them.
      if (event.motion.which == SDL_TOUCH_MOUSEID && !_touchMouseEvents) break;
      _mousePosition = MouseToPixels(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL:
      // Some systems report natural scrolling flipped; the game wants the turn's direction.
      _wheel += static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    case SDL_KEYDOWN: OnKey(event.key, true); break;
    case SDL_KEYUP: OnKey(event.key, false); break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Marks the next built frame only; `_focused` is left to the window's focus events.
      _enteringBackground = true;
      LoseFocus();
      break;
    case SDL_QUIT: _quitRequested = true; break;
    default: break;
  }
}

void SdlInputBackend::OnFingerDown(const SDL_TouchFingerEvent& event) {
  if (event.touchId == SDL_MOUSE_TOUCHID) return;
  if (Finger* again = FindLiveFinger(event.touchId, event.fingerId)) {
    // A second down without an up: the device lost the up; keep the finger, take the place.
    again->Position = TouchToPixels(event.x, event.y);
    // If Began is still to be reported, the new place simply becomes where the finger begins;
    // otherwise the frame reports Moved.
    again->Moved = again->BeganReported;
    return;
  }
  Finger finger;
  finger.Device = event.touchId;
  finger.SdlId = event.fingerId;
  // Chosen before the push, since the new entry's default Id of 0 would otherwise count as used.
  finger.Id = LowestFreeFingerId();
  finger.Position = TouchToPixels(event.x, event.y);
  finger.Pressure = event.pressure;
  _fingers.push_back(finger);
}

void SdlInputBackend::OnFingerMotion(const SDL_TouchFingerEvent& event) {
  if (event.touchId == SDL_MOUSE_TOUCHID) return;
  Finger* finger = FindLiveFinger(event.touchId, event.fingerId);
  if (finger == nullptr) {
    // Down before we could see it (focus came back with the finger on the glass): it is
    // reported as already moving, never as beginning.
    OnFingerDown(event);
    // The lookup just failed, so OnFingerDown has added a new entry at the back. The pointer is
    // taken after that because the push may move the vector's storage.
    finger = &_fingers.back();
    finger->BeganReported = true;
  }
  const Vector2 position = TouchToPixels(event.x, event.y);
  // Several motions in one frame add up: steps of 2 and 3 pixels are reported as a delta of 5. For
  // a finger added just above, the difference is zero.
  finger->Delta += position - finger->Position;
  finger->Position = position;
  finger->Pressure = event.pressure;
  finger->Moved = true;
}

void SdlInputBackend::OnFingerUp(const SDL_TouchFingerEvent& event) {
  if (event.touchId == SDL_MOUSE_TOUCHID) return;
  Finger* finger = FindLiveFinger(event.touchId, event.fingerId);
  if (finger == nullptr) return;
  const Vector2 position = TouchToPixels(event.x, event.y);
  finger->Delta += position - finger->Position;
  finger->Position = position;
  // The entry stays until BuildTouches has reported Ended. Lookups skip it from now on, so the
  // same SDL finger coming down again gets a new entry with another id.
  finger->Lifted = true;
}

void SdlInputBackend::OnMouseButton(const SDL_MouseButtonEvent& event, bool pressed) {
  if (event.which == SDL_TOUCH_MOUSEID && !_touchMouseEvents) return;
  if (event.button != SDL_BUTTON_LEFT) return;
  _mousePosition = MouseToPixels(event.x, event.y);
  if (pressed) {
    if (!_mouseHeld) {
      _mouseHeld = true;
      _mouseDown = true;
    } else {
      // Down, up, down within one frame: the held-back release is dropped, and the button stays
      // held with a single press reported.
      _mouseReleaseDeferred = false;
    }
    return;
  }
  if (!_mouseHeld) return;
  // `_mouseDown` still set means no frame has shown the press yet. The release then waits for
  // BuildMouse, which turns it into the following frame's up.
  if (_mouseDown) {
    _mouseReleaseDeferred = true;
  } else {
    _mouseHeld = false;
    _mouseUp = true;
  }
}

void SdlInputBackend::OnKey(const SDL_KeyboardEvent& event, bool pressed) {
  // Without this, a repeat arriving after LoseFocus cleared the key would count as a new press.
  if (event.repeat != 0) return;
  const std::optional<Key> key = KeyFromScancode(event.keysym.scancode);
  if (!key) return;
  const auto bit = static_cast<std::size_t>(*key);
  if (pressed) {
    if (!_heldKeys.test(bit)) {
      _heldKeys.set(bit);
      _pressedKeys.set(bit);
    } else {
      // Pressed again before the frame was built, so the pending release no longer applies.
      _releaseDeferred.reset(bit);
    }
    return;
  }
  // An up for a key that LoseFocus already released ends here.
  if (!_heldKeys.test(bit)) return;
  if (_pressedKeys.test(bit)) {
    _releaseDeferred.set(bit);
  } else {
    _heldKeys.reset(bit);
  }
}

void SdlInputBackend::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      // These are points; `_pixelsPerPoint` is unchanged here, and with a window the next Poll
      // reads both again.
      _windowSize = Vector2(static_cast<float>(event.data1), static_cast<float>(event.data2));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      _focused = false;
      LoseFocus();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
    case SDL_WINDOWEVENT_CLOSE: _quitRequested = true; break;
    default: break;
  }
}

void SdlInputBackend::LoseFocus() {
  // Only marked here, so that BuildTouches can still report each finger as cancelled before
  // removing it.
  for (Finger& finger : _fingers) finger.Canceled = true;
  _heldKeys.reset();
  // A release left pending would let go of a key that is pressed again before the frame is built.
  _releaseDeferred.reset();
  if (_mouseHeld) {
    _mouseHeld = false;
    _mouseUp = true;
  }
  // The up is already flagged above; a release left pending would report it a second time in the
  // next frame.
  _mouseReleaseDeferred = false;
  _pads.ReleaseAll();
}

void SdlInputBackend::BuildFrame(InputFrame& frame) {
  frame.ScreenSize = ScreenSize();
  BuildTouches(frame);
  BuildMouse(frame);
  BuildKeys(frame);
  _pads.BuildPad(frame.Pad);
  frame.Focused = _focused;
  frame.EnteringBackground = _enteringBackground;
  _enteringBackground = false;
}

void SdlInputBackend::BuildTouches(InputFrame& frame) {
  frame.Touches.clear();
  for (Finger& finger : _fingers) {
    Touch touch;
    touch.FingerId = finger.Id;
    touch.Position = finger.Position;
    touch.DeltaPosition = finger.Delta;
    touch.Pressure = finger.Pressure;
    // The order decides the phase: Began comes first even for a finger already lifted or
    // cancelled, which then keeps its entry and reports its end in the next frame. A tap within
    // frame 5 gives Began in 5 and Ended in 6.
    if (!finger.BeganReported) {
      touch.Phase = TouchPhase::Began;
      finger.BeganReported = true;
    } else if (finger.Canceled) {
      touch.Phase = TouchPhase::Canceled;
    } else if (finger.Lifted) {
      touch.Phase = TouchPhase::Ended;
    } else {
      touch.Phase = finger.Moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    frame.Touches.push_back(touch);
    finger.Moved = false;
    finger.Delta = Vector2(0.0f);
  }
  // A finger reported ended or cancelled is gone; its id rests during the next frame.
  _restingIds.clear();
  for (const Touch& touch : frame.Touches) {
    if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) _restingIds.push_back(touch.FingerId);
  }
  // Matching on the small id is enough, because no two entries in `_fingers` share one.
  std::erase_if(_fingers, [this](const Finger& finger) {
    return std::find(_restingIds.begin(), _restingIds.end(), finger.Id) != _restingIds.end();
  });
}

void SdlInputBackend::BuildMouse(InputFrame& frame) {
  frame.Mouse = MouseState{_mousePosition, _mouseDown, _mouseHeld, _mouseUp, _wheel};
  _wheel = 0.0f;
  _mouseDown = false;
  _mouseUp = false;
  // Checked after the flags are cleared, so the up set here survives into the next frame. A click
  // within frame 5 gives down and held in 5, then up in 6.
  if (_mouseReleaseDeferred) {
    _mouseReleaseDeferred = false;
    _mouseHeld = false;
    _mouseUp = true;
  }
}

void SdlInputBackend::BuildKeys(InputFrame& frame) {
  frame.HeldKeys = _heldKeys;
  frame.PressedKeys = _pressedKeys;
  _pressedKeys.reset();
  // Applied after the copy, so a key tapped within one frame is both held and pressed in it and no
  // longer held in the next.
  _heldKeys &= ~_releaseDeferred;
  _releaseDeferred.reset();
}

SdlInputBackend::Finger* SdlInputBackend::FindLiveFinger(SDL_TouchID device, SDL_FingerID sdlId) {
  for (Finger& finger : _fingers) {
    if (finger.Device == device && finger.SdlId == sdlId && !finger.Lifted && !finger.Canceled) return &finger;
  }
  return nullptr;
}

int SdlInputBackend::LowestFreeFingerId() const {
  // Ends because only finitely many ids are taken: with 0 and 2 in use and 1 resting, the result
  // is 3.
  for (int id = 0;; ++id) {
    const bool used = std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& finger) { return finger.Id == id; });
    const bool resting = std::find(_restingIds.begin(), _restingIds.end(), id) != _restingIds.end();
    if (!used && !resting) return id;
  }
}

// Touches come normalised to the window; the mouse in window points.
// SDL gives a touch as fractions of the window, rounded to floats, so multiplied back they land
// up to a float's error (about 1/20,000 of a pixel at 720 rows) off the point touched: a finger
// on the joystick's centre came out a hair above it and steered straight ahead. Snapping to a
// 1/256-pixel grid, far finer than any touch panel reports and far coarser than that error,
// gives back the exact point.
Vector2 SdlInputBackend::TouchToPixels(float x, float y) const {
  const Vector2 screen = ScreenSize();
  // The 1 - y flips SDL's top-left origin: on a 1280x720 screen, (0.5, 0.25) becomes (640, 540).
  return Vector2(SnappedToSubpixels(static_cast<double>(x) * screen.x),
                 SnappedToSubpixels((1.0 - static_cast<double>(y)) * screen.y));
}

Vector2 SdlInputBackend::MouseToPixels(int x, int y) const {
  // Scales to pixels before flipping: with 720 points at 2 pixels each, y 100 becomes 1440 - 200 =
  // 1240.
  return Vector2(static_cast<float>(x) * _pixelsPerPoint.x, ScreenSize().y - static_cast<float>(y) * _pixelsPerPoint.y);
}

}  // namespace engine::input
