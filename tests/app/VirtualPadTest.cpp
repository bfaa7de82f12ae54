// A game pad made by SDL's virtual joystick driver, reaching the shipped scene through SDL's
// own events as a plugged-in pad does: plugged in mid-game it steers the hero, Start opens
// the settings, the d-pad brings the focus frame onto a panel button and A taps it (the change
// is applied and saved), B closes the panel, and pulled out while steering it leaves the hero
// standing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/DesktopControls.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/input/GameSettings.h"
#include "game/roles/Player.h"
#include "game/ui/Setting_UI.h"
#include "tests/game/core/GameFixture.h"

namespace {

using engine::input::Input;
using engine::ui::FocusNavigator;
using game::GameSettings;
using game::Setting_UI;

class VirtualPadTest : public testing::Test, public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    LogInAndStartNewGame();
    desktop = std::make_unique<app::DesktopControls>(Data.Path(), nullptr, false);
    inputSystem = std::make_unique<engine::input::InputSystem>(backend);
    // The run's order: input first, the desktop keys, then the layout and the focus frame.
    App->AddSystem(*inputSystem);
    App->AddSystem(*desktop);
    App->AddSystem(layout);
    App->AddSystem(focus);
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr);
  }
  void TearDown() override {
    App->RemoveSystem(focus);
    App->RemoveSystem(layout);
    App->RemoveSystem(*desktop);
    App->RemoveSystem(*inputSystem);
    inputSystem.reset();
    if (device >= 0 && pad != nullptr) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      SDL_GameControllerUpdate();
      RunFrames(1);
    }
  }
  void Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    Pump();
    SDL_JoystickSetVirtualButton(pad, button, 0);
    Pump();
  }
  void Steer(Sint16 x) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
    Pump(10);
  }
  game::Player& Hero() { return dynamic_cast<game::Player&>(GameFixture::Hero()); }

  engine::input::SdlInputBackend backend;
  std::unique_ptr<engine::input::InputSystem> inputSystem;
  std::unique_ptr<app::DesktopControls> desktop;
  engine::ui::UiLayoutSystem layout;
  FocusNavigator focus;
  int device = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_F(VirtualPadTest, ThePadSteersTapsAPanelButtonByTheFocusFrameAndClosesThePanel) {
  EXPECT_TRUE(Input::Pad().Connected);
  Steer(32767);
  EXPECT_GT(Hero().Direction().x, 0.9f);
  EXPECT_FLOAT_EQ(Hero().MoveSpeed(), Hero().TheRoleData->RunSpeed());
  Steer(0);
  EXPECT_EQ(Hero().MoveSpeed(), 0.0f);

  Press(SDL_CONTROLLER_BUTTON_START);
  Pump();
  ASSERT_TRUE(Setting_UI::Instance->IsShown());
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the frame appears on the top-left button, a tab
  EXPECT_EQ(FocusNavigator::Focused(), Setting_UI::Instance->PageTab(Setting_UI::Page::Values));
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_TRUE(FocusNavigator::FrameVisible());
  ASSERT_EQ(FocusNavigator::Focused(), Setting_UI::Instance->StepButton(game::SettingValues::Value::SoundVolume, -1));
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FLOAT_EQ(GameSettings::Active().SoundVolume, 0.9f);
  EXPECT_FLOAT_EQ(desktop->Sound().SoundVolume(), 0.9f);
  EXPECT_FLOAT_EQ(GameSettings::Load(Data.Path() / GameSettings::FileName).SoundVolume, 0.9f);

  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Setting_UI::Instance->IsShown());
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
}

TEST_F(VirtualPadTest, APadPulledOutMidRunLeavesTheHeroStanding) {
  Steer(-32767);
  ASSERT_FLOAT_EQ(Hero().MoveSpeed(), Hero().TheRoleData->RunSpeed());
  SDL_JoystickDetachVirtual(device);
  pad = nullptr;
  Pump(3);
  EXPECT_FALSE(Input::Pad().Connected);
  EXPECT_EQ(Hero().MoveSpeed(), 0.0f);
  EXPECT_EQ(Hero().Direction(), engine::Vector3(0.0f));
}

}  // namespace
