#pragma once
// Input from real devices through SDL: the events of one frame are gathered into that frame's
// state. Touch coordinates become window pixels with y flipped (origin bottom-left); SDL's
// 64-bit finger ids become small ids, the lowest free one for each new finger; an id rests for
// one frame after its finger was reported ended, so a new finger never takes over the touch
// table entry (and the start point) of the one just lifted. A finger or
// button that goes down and up within one frame is reported down in that frame and up in the
// next, so a quick tap is never lost. Owned by the windowed run's set-up; HandleEvent and
// BuildFrame work without a window, so tests feed it SDL_Event values.

#include <SDL.h>

#include <bitset>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/SdlGamepads.h"

namespace engine::input {

class SdlInputBackend final : public InputBackend {
 public:
  // With a window, its size is read now and followed through resize events; without one
  // the size is the headless screen until SetWindowSize or a resize event changes it.
  explicit SdlInputBackend(SDL_Window* window = nullptr);

  // Drains SDL's event queue (when SDL's events are initialised), then builds the frame.
  void Poll(InputFrame& frame) override;
  void HandleEvent(const SDL_Event& event);
  // The frame made of the events handled since the previous call.
  void BuildFrame(InputFrame& frame);

  void SetTouchMouseEvents(bool enabled) override;
  bool KeepRunning() const override { return !_quitRequested; }

  // The window's size in points; screen positions are in drawable pixels, which on a
  // high-DPI display are more (PixelsPerPoint).
  void SetWindowSize(Vector2 size) { _windowSize = size; }
  Vector2 WindowSize() const { return _windowSize; }
  void SetPixelsPerPoint(Vector2 scale) { _pixelsPerPoint = scale; }
  Vector2 ScreenSize() const { return _windowSize * _pixelsPerPoint; }

 private:
  struct Finger {
    SDL_TouchID Device = 0;
    SDL_FingerID SdlId = 0;
    int Id = 0;
    Vector2 Position{0.0f};
    Vector2 Delta{0.0f};
    float Pressure = 0.0f;
    bool BeganReported = false;
    bool Moved = false;
    bool Lifted = false;
    bool Canceled = false;
  };

  void OnFingerDown(const SDL_TouchFingerEvent& event);
  void OnFingerMotion(const SDL_TouchFingerEvent& event);
  void OnFingerUp(const SDL_TouchFingerEvent& event);
  void OnMouseButton(const SDL_MouseButtonEvent& event, bool pressed);
  void OnKey(const SDL_KeyboardEvent& event, bool pressed);
  void OnWindowEvent(const SDL_WindowEvent& event);
  // Focus went away: fingers are cancelled, keys, pad buttons and the mouse button released.
  void LoseFocus();

  void BuildTouches(InputFrame& frame);
  void BuildMouse(InputFrame& frame);
  void BuildKeys(InputFrame& frame);

  Finger* FindLiveFinger(SDL_TouchID device, SDL_FingerID sdlId);
  int LowestFreeFingerId() const;
  Vector2 TouchToPixels(float x, float y) const;
  Vector2 MouseToPixels(int x, int y) const;

  SDL_Window* _window;
  void RefreshWindowSize();

  Vector2 _windowSize = InputFrame::DefaultScreenSize;
  Vector2 _pixelsPerPoint{1.0f, 1.0f};
  bool _quitRequested = false;
  bool _touchMouseEvents = true;

  std::vector<Finger> _fingers;
  // Ids reported ended or cancelled by the last BuildFrame: not given out until the next one.
  std::vector<int> _restingIds;

  Vector2 _mousePosition{0.0f};
  bool _mouseHeld = false;
  bool _mouseDown = false;
  bool _mouseUp = false;
  float _wheel = 0.0f;  // notches since the last frame
  bool _mouseReleaseDeferred = false;

  SdlGamepads _pads;
  bool _focused = true;
  bool _enteringBackground = false;

  std::bitset<KeyCount> _heldKeys;
  std::bitset<KeyCount> _pressedKeys;
  std::bitset<KeyCount> _releaseDeferred;
};

}  // namespace engine::input
