/*
 * Checks how SDL controller events become one PadState per frame. Most tests build the events by
 * hand and send them through Play, which hands a frame's events to an SdlInputBackend and then
 * builds that frame, so presses, releases and stick positions can be followed from frame to frame
 * without hardware. The last test uses SdlGamepads directly with a virtual pad from SDL, which
 * also covers opening the device. In both, events must be handled before the pad is built, because
 * a build reports what has arrived up to then.
 */
#include "engine/input/SdlGamepads.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/SdlInputBackend.h"

namespace engine::input {
namespace {

// Shared by the event builders, so that axis and button events belong to the same pad as the added
// and removed events.
constexpr SDL_JoystickID PadId = 3;

// SDL reads this number as a device index in an added event but as an instance id in a removed
// one; these tests use the same value for both.
SDL_Event Device(Uint32 type, Sint32 which = PadId) {
  SDL_Event event{};
  event.type = type;
  event.cdevice.which = which;
  return event;
}
SDL_Event Added() { return Device(SDL_CONTROLLERDEVICEADDED); }
SDL_Event Removed() { return Device(SDL_CONTROLLERDEVICEREMOVED); }

SDL_Event Axis(Uint8 axis, Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = PadId;
  event.caxis.axis = axis;
  event.caxis.value = value;
  return event;
}

SDL_Event Button(Uint8 button, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.which = PadId;
  event.cbutton.button = button;
  return event;
}

// Feeds each inner list as the events of one frame and returns each frame's pad.
std::vector<PadState> Play(const std::vector<std::vector<SDL_Event>>& frames) {
  SdlInputBackend backend;
  std::vector<PadState> pads;
  for (const auto& events : frames) {
    for (const SDL_Event& event : events) backend.HandleEvent(event);
    // A new frame each time, so a button still held or a stick still tilted can only come from
    // what the backend remembers.
    InputFrame frame;
    backend.BuildFrame(frame);
    pads.push_back(frame.Pad);
  }
  return pads;
}

TEST(SdlGamepads, APadPluggedInDuringPlayIsConnectedAtOnce) {
  const auto pads = Play({{}, {Added()}, {}});
  EXPECT_FALSE(pads[0].Connected);
  EXPECT_TRUE(pads[1].Connected);
  EXPECT_TRUE(pads[2].Connected);
}

TEST(SdlGamepads, TheLeftStickSteersWithUpPositiveAndItsDeadZoneRemoved) {
  // SDL's vertical axis grows downwards, so -32767 is fully up and has to come out as +1. The
  // second frame also puts x back to 0, which leaves only the small vertical offset for the third.
  const auto pads = Play({{Added(), Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)},
                          {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767)},
                          {Axis(SDL_CONTROLLER_AXIS_LEFTY, -5000)},
                          {Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)}});
  EXPECT_NEAR(pads[0].LeftStick.x, 1.0f, 1e-4f);
  EXPECT_NEAR(pads[1].LeftStick.y, 1.0f, 1e-4f);
  // 5000 of 32767 is about 0.15 of the full travel. That lies inside the dead zone, so the result
  // is exactly zero and not merely small.
  EXPECT_EQ(pads[2].LeftStick, Vector2(0.0f)) << "a stick resting slightly off-centre steers nothing";
  EXPECT_EQ(pads[3].LeftStick, Vector2(0.0f)) << "the right stick does not steer";
  EXPECT_TRUE(pads[0].InUse());
  EXPECT_FALSE(pads[3].InUse());
}

TEST(SdlGamepads, AQuickPressWithinOneFrameIsPressedThenReleased) {
  // Both events arrive before the first build. The press is reported in that frame, still as held,
  // and the release waits for the next one, so code that looks once per frame sees both.
  const auto pads = Play({{Added(), Button(SDL_CONTROLLER_BUTTON_A, true), Button(SDL_CONTROLLER_BUTTON_A, false)}, {}, {}});
  EXPECT_TRUE(pads[0].Pressed(PadButton::A));
  EXPECT_TRUE(pads[0].Held(PadButton::A));
  EXPECT_FALSE(pads[1].Held(PadButton::A));
  EXPECT_TRUE(pads[1].Released(PadButton::A));
  EXPECT_FALSE(pads[2].Released(PadButton::A));
}

TEST(SdlGamepads, AHeldButtonIsPressedOnlyInItsFirstFrame) {
  const auto pads = Play({{Added(), Button(SDL_CONTROLLER_BUTTON_B, true)}, {}, {Button(SDL_CONTROLLER_BUTTON_B, false)}});
  EXPECT_TRUE(pads[0].Pressed(PadButton::B));
  EXPECT_TRUE(pads[1].Held(PadButton::B));
  EXPECT_FALSE(pads[1].Pressed(PadButton::B));
  EXPECT_TRUE(pads[2].Released(PadButton::B));
}

TEST(SdlGamepads, APadUnpluggedMidRunCentresTheStickAndReleasesItsButtons) {
  // The empty second frame shows that the button stays held without new events, so the release in
  // the third frame comes from the removal alone.
  const auto pads = Play({{Added(), Axis(SDL_CONTROLLER_AXIS_LEFTX, -32767), Button(SDL_CONTROLLER_BUTTON_X, true)},
                          {},
                          {Removed()},
                          {}});
  EXPECT_TRUE(pads[1].Held(PadButton::X));
  EXPECT_FALSE(pads[2].Connected);
  EXPECT_EQ(pads[2].LeftStick, Vector2(0.0f));
  EXPECT_FALSE(pads[2].Held(PadButton::X));
  EXPECT_TRUE(pads[2].Released(PadButton::X));
  // The release lasts one frame; after it nothing of the unplugged pad is left.
  EXPECT_EQ(pads[3], PadState{});
}

TEST(SdlGamepads, LosingTheWindowFocusReleasesThePad) {
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No axis or button event follows the focus loss, so the backend itself has to centre the stick
  // and let go of the button. The pad stays connected.
  const auto pads = Play({{Added(), Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), Button(SDL_CONTROLLER_BUTTON_Y, true)}, {focusLost}});
  EXPECT_TRUE(pads[1].Connected);
  EXPECT_EQ(pads[1].LeftStick, Vector2(0.0f));
  EXPECT_FALSE(pads[1].Held(PadButton::Y));
}

TEST(SdlGamepads, EventsOfAPadNeverSeenAddedCountAsItsArrival) {
  const auto pads = Play({{Button(SDL_CONTROLLER_BUTTON_START, true)}});
  EXPECT_TRUE(pads[0].Connected);
  EXPECT_TRUE(pads[0].Pressed(PadButton::Start));
}

// A real pad as SDL's virtual joystick driver makes it: SDL opens it, maps it and reports its
// stick and buttons through the same events as a plugged-in pad.
TEST(SdlGamepads, AVirtualPadFromSdlIsOpenedSteersAndGoesAway) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SdlGamepads gamepads;
  // Started before the virtual pad is attached, so the pad arrives during play.
  gamepads.Start();
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  auto pump = [&] {
    // Makes SDL read the virtual pad and queue its changes; the loop below then empties the queue
    // before the pad is built.
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) gamepads.HandleEvent(event);
    PadState pad;
    gamepads.BuildPad(pad);
    return pad;
  };
  EXPECT_TRUE(pump().Connected);
  // SDL finds a joystick by instance id only once it has been opened, so a result here shows that
  // the first pump made gamepads open the pad. Asking before that pump would give null.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  const PadState steered = pump();
  EXPECT_GT(steered.LeftStick.x, 0.9f);
  EXPECT_TRUE(steered.Pressed(PadButton::A));
  SDL_JoystickDetachVirtual(device);
  const PadState gone = pump();
  EXPECT_FALSE(gone.Connected);
  EXPECT_EQ(gone.LeftStick, Vector2(0.0f));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace engine::input
