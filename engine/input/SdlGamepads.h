#pragma once
// The game pads SDL reports, merged into the one PadState of a frame. Pads come and go at any
// time: a pad plugged in is opened at once, and when the last pad goes its stick is centred
// and its buttons released, so nothing keeps running on a pad that is gone. A button that goes
// down and up within one frame is reported pressed in that frame and released in the next.
// Owned by SdlInputBackend; HandleEvent works without SDL's game controller subsystem (the
// pad is then known by the event's id alone), so tests feed it SDL_Event values.

#include <SDL.h>

#include <bitset>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine::input {

class SdlGamepads {
 public:
  // Stick travel below this fraction counts as centred (worn sticks rest off-centre).
  static constexpr float DeadZone = 0.25f;

  SdlGamepads() { _pads.reserve(4); }
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's game controller subsystem, so pads are opened and report events (the
  // windowed run calls it; without it only the events handed in count).
  void Start();
  // True when the event was a game controller event.
  bool HandleEvent(const SDL_Event& event);
  void BuildPad(PadState& pad);
  // Focus went away: every button counts as released, the sticks as centred.
  void ReleaseAll();

  std::size_t ConnectedCount() const { return _pads.size(); }

 private:
  struct Pad {
    SDL_JoystickID Id = -1;
    SDL_GameController* Handle = nullptr;
    Vector2 Stick{0.0f};
    std::bitset<PadButtonCount> Held;
  };

  void OnAdded(int deviceIndex);
  void OnRemoved(SDL_JoystickID id);
  void OnAxis(const SDL_ControllerAxisEvent& event);
  void OnButton(const SDL_ControllerButtonEvent& event, bool pressed);
  Pad& PadOf(SDL_JoystickID id);

  std::vector<Pad> _pads;
  bool _ownsSubsystem = false;
  std::bitset<PadButtonCount> _pressed;
  std::bitset<PadButtonCount> _releaseDeferred;
  std::bitset<PadButtonCount> _heldLastFrame;
};

}  // namespace engine::input
