/*
 * Merges all connected game pads into one PadState per frame. HandleEvent updates the stick and
 * held buttons of the pad an event names, while presses gather in _pressed for all pads together.
 * BuildPad turns that into held, pressed and released sets by comparing with the frame before,
 * then clears what belonged to that frame, so it is to be called once per frame, after the frame's
 * events.
 */
#include "engine/input/SdlGamepads.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"

namespace engine::input {
namespace {

// Buttons outside PadButton, such as the guide button, give nullopt and are dropped by OnButton.
std::optional<PadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

// The raw range is uneven: -32768 / 32767 falls just below -1, so the clamp brings it back to -1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Travel inside the dead zone is zero; beyond it the stick's range is stretched back to 0..1.
Vector2 WithoutDeadZone(Vector2 stick) {
  const float length = std::hypot(stick.x, stick.y);
  if (length < SdlGamepads::DeadZone) return Vector2(0.0f);
  // With a dead zone d, length d gives 0 and length 1 gives 1, so there is no jump at the edge. A
  // corner push of (1, 1) has length 1.41 and is cut to 1.
  const float scaled = std::min(1.0f, (length - SdlGamepads::DeadZone) / (1.0f - SdlGamepads::DeadZone));
  return stick * (scaled / length);
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  // Handles are closed while the subsystem still runs; quitting it first would leave them
  // dangling.
  for (Pad& pad : _pads) {
    if (pad.Handle != nullptr) SDL_GameControllerClose(pad.Handle);
  }
  if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Start() {
  if (_ownsSubsystem) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("game pads are off: {}", SDL_GetError());
    return;
  }
  _ownsSubsystem = true;
}

bool SdlGamepads::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: OnAdded(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: OnRemoved(event.cdevice.which); return true;
    case SDL_CONTROLLERAXISMOTION: OnAxis(event.caxis); return true;
    case SDL_CONTROLLERBUTTONDOWN: OnButton(event.cbutton, true); return true;
    case SDL_CONTROLLERBUTTONUP: OnButton(event.cbutton, false); return true;
    default: return false;
  }
}

// The added event names the device by its index; every later event by its instance id.
void SdlGamepads::OnAdded(int deviceIndex) {
  SDL_GameController* handle = nullptr;
  SDL_JoystickID id = deviceIndex;
  // Without the subsystem no device can be opened, so the index serves as the id and the handle
  // stays null.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
    handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
      Log::Warning("game pad {} could not be opened: {}", deviceIndex, SDL_GetError());
      return;
    }
    id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  }
  const bool known = std::any_of(_pads.begin(), _pads.end(), [id](const Pad& pad) { return pad.Id == id; });
  if (known) {
    // SDL reports pads present at start-up once more; the extra handle is given back.
    if (handle != nullptr) SDL_GameControllerClose(handle);
    return;
  }
  _pads.push_back(Pad{id, handle, Vector2(0.0f), {}});
  Log::Info("game pad connected: {}", handle != nullptr ? SDL_GameControllerName(handle) : "(unnamed)");
}

void SdlGamepads::OnRemoved(SDL_JoystickID id) {
  const auto it = std::find_if(_pads.begin(), _pads.end(), [id](const Pad& pad) { return pad.Id == id; });
  if (it == _pads.end()) return;
  if (it->Handle != nullptr) SDL_GameControllerClose(it->Handle);
  // Buttons the pad held leave with it, and the next BuildPad reports them released unless another
  // pad holds them or they were pressed this frame.
  _pads.erase(it);
  Log::Info("game pad disconnected");
}

void SdlGamepads::OnAxis(const SDL_ControllerAxisEvent& event) {
  Pad& pad = PadOf(event.which);
  // SDL's stick y grows downwards; the game's up is positive.
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.Stick.x = AxisValue(event.value);
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.Stick.y = -AxisValue(event.value);
}

void SdlGamepads::OnButton(const SDL_ControllerButtonEvent& event, bool pressed) {
  const std::optional<PadButton> button = ButtonOf(event.button);
  if (!button) return;
  const auto index = static_cast<std::size_t>(*button);
  Pad& pad = PadOf(event.which);
  if (pressed) {
    if (!pad.Held.test(index)) _pressed.set(index);
    pad.Held.set(index);
    // Down, up, down within one frame must end held, so the waiting release is cancelled.
    _releaseDeferred.reset(index);
    return;
  }
  // After ReleaseAll a button may still be down physically; its later up event finds nothing to
  // release.
  if (!pad.Held.test(index)) return;
  // A press and release within one frame still shows as pressed in that frame.
  if (_pressed.test(index)) {
    _releaseDeferred.set(index);
    return;
  }
  pad.Held.reset(index);
}

// A pad sending events before its added event (plugged in as SDL started) is taken as added.
SdlGamepads::Pad& SdlGamepads::PadOf(SDL_JoystickID id) {
  for (Pad& pad : _pads) {
    if (pad.Id == id) return pad;
  }
  _pads.push_back(Pad{id, nullptr, Vector2(0.0f), {}});
  return _pads.back();
}

void SdlGamepads::ReleaseAll() {
  // _heldLastFrame is kept, so the next BuildPad can still report the releases.
  for (Pad& pad : _pads) {
    pad.Held.reset();
    pad.Stick = Vector2(0.0f);
  }
  _releaseDeferred.reset();
}

void SdlGamepads::BuildPad(PadState& state) {
  state = PadState{};
  state.Connected = !_pads.empty();
  Vector2 stick{0.0f};
  for (const Pad& pad : _pads) {
    state.HeldButtons |= pad.Held;
    // The pad pushed furthest steers.
    if (std::hypot(pad.Stick.x, pad.Stick.y) > std::hypot(stick.x, stick.y)) stick = pad.Stick;
  }
  state.LeftStick = WithoutDeadZone(stick);
  // A button pressed this frame counts as held even if ReleaseAll has cleared it since.
  state.HeldButtons |= _pressed;
  state.PressedButtons = _pressed;
  state.ReleasedButtons = _heldLastFrame & ~state.HeldButtons;
  _heldLastFrame = state.HeldButtons;
  _pressed.reset();
  // Only now, with the state built, do deferred releases take effect: a tap shows held and pressed
  // in this frame and released in the next.
  for (Pad& pad : _pads) pad.Held &= ~_releaseDeferred;
  _releaseDeferred.reset();
}

}  // namespace engine::input
