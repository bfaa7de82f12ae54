// Play on the device, recorded with the SDL backend, replays headless to the same
// control states frame by frame: the way a bug seen in play is brought back.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateReader.h"
#include "engine/ui/TapBlocker.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyTouchHandler.h"
#include "game/roles/Player.h"
#include "tests/support/TempDir.h"
#include "tests/support/ResetGameState.h"

namespace game {
namespace {

using State = ActionButton_UI::State;

struct ControlState {
  engine::Vector3 Direction;
  std::array<State, 4> Buttons;
  int TouchCount;
  bool operator==(const ControlState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ControlState& state) {
  out << "direction (" << state.Direction.x << ", " << state.Direction.z << ") buttons";
  for (State button : state.Buttons) out << ' ' << static_cast<int>(button);
  return out << " fingers " << state.TouchCount;
}

constexpr float Width = 1280;
constexpr float Height = 720;

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  // SDL reports touches as fractions of the window from the top-left.
  event.tfinger.x = x / Width;
  event.tfinger.y = 1.0f - y / Height;
  event.tfinger.pressure = 1.0f;
  return event;
}

// Steering with the joystick (centred at 220, 220) while tapping the first attack (1130, 150)
// and holding defend (970, 290) with a second and third finger, one quick tap in one frame.
std::vector<std::vector<SDL_Event>> PlayedEvents() {
  return {
      {FingerEvent(SDL_FINGERDOWN, 11, 230, 220)},
      {FingerEvent(SDL_FINGERMOTION, 11, 300, 260), FingerEvent(SDL_FINGERDOWN, 12, 1130, 150)},
      {FingerEvent(SDL_FINGERMOTION, 11, 600, 500), FingerEvent(SDL_FINGERUP, 12, 1131, 151)},
      {FingerEvent(SDL_FINGERDOWN, 13, 970, 290)},
      {FingerEvent(SDL_FINGERMOTION, 13, 972, 292)},
      {FingerEvent(SDL_FINGERUP, 13, 972, 292), FingerEvent(SDL_FINGERDOWN, 14, 1120, 140), FingerEvent(SDL_FINGERUP, 14, 1120, 140)},
      {FingerEvent(SDL_FINGERUP, 11, 100, 100)},
      {},
      {},
  };
}

SDL_Event MouseButtonEvent(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  // SDL reports the mouse in window pixels from the top-left.
  event.button.x = x;
  event.button.y = y;
  return event;
}

class InputReplayTest : public testing::Test {
 protected:
  void SetUp() override { testing_support::ResetGameState(); }
  void TearDown() override {
    scene.reset();
    testing_support::ResetGameState();
  }

  void LoadMainScene() {
    scene.reset();
    RegisterGameComponents();
    const std::string text = engine::resources::FileIO::ReadAllText(engine::resources::ContentRoot::Root() / "Scenes/Main.scene");
    scene = std::make_unique<engine::Scene>("Main");
    scene->AddLoaded(engine::TemplateReader::ReadScene(text, "Scenes/Main.scene"));
    // The scene opens at the login panel with the controls off; play has them on, with every
    // panel hidden (the black screen stays, faded out), as the game manager leaves them.
    for (const auto& child : scene->Find("UI")->Children()) {
      if (child->GetComponent<engine::ui::TapBlocker>() != nullptr && child->Name() != "BlackScreen") child->SetActive(false);
    }
    scene->Find("UI/layer_RoleControl")->SetActive(true);
  }

  // The frame loop's first steps: input, layout, the touch table, the UI update.
  ControlState RunFrame(engine::input::InputSystem& input) {
    input.PollInput();
    layout.LayOutUi();
    MyTouchHandler::UpdateTouchedPoints();
    MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {MyEvents::Value(1.0f / 60.0f)});
    ControlState state{Joystick_UI::Instance->Direction(), {}, static_cast<int>(MyTouchHandler::TouchDic().Count())};
    for (std::size_t i = 0; i < 4; ++i) {
      state.Buttons[i] = ActionButton_UI::IdStateDic().at("Action_0" + std::to_string(i + 1));
    }
    return state;
  }

  engine::ui::UiLayoutSystem layout;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(InputReplayTest, RecordedPlayReplaysToTheSameControlStates) {
  testing_support::TempDir folder;
  const auto file = folder / "played.jsonl";

  std::vector<ControlState> played;
  {
    LoadMainScene();
    engine::input::SdlInputBackend device;
    device.SetWindowSize(engine::Vector2(Width, Height));
    engine::input::InputSystem input(device);
    engine::input::Input::SetSimulateMouseWithTouches(false);
    engine::input::Recorder recorder(file);
    input.SetRecorder(&recorder);
    for (const auto& events : PlayedEvents()) {
      for (const SDL_Event& event : events) device.HandleEvent(event);
      played.push_back(RunFrame(input));
    }
  }
  // The play did what it was meant to: it steered, attacked on release and defended.
  EXPECT_EQ(played[2].Direction.x > 0.0f && played[2].Direction.z > 0.0f, true) << played[2];
  EXPECT_EQ(played[1].Buttons[0], State::TouchIn);
  EXPECT_EQ(played[2].Buttons[0], State::TouchUp);
  EXPECT_EQ(played[4].Buttons[3], State::Touch);
  EXPECT_EQ(played[6].Buttons[0], State::TouchUp) << "the quick tap ends a frame after it began";
  EXPECT_EQ(played.back(), (ControlState{engine::Vector3(0), {State::None, State::None, State::None, State::None}, 0}));

  scene.reset();
  testing_support::ResetGameState();
  LoadMainScene();
  engine::input::ScriptedInputBackend replay = engine::input::ScriptedInputBackend::FromRecording(file);
  engine::input::InputSystem input(replay);
  for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(RunFrame(input), played[i]) << "frame " << i;
}

// The joystick's base is centred at (220, 220), pixel row 500 from the top. A finger resting
// there, or the mouse pressed there, points nowhere: the hero stays where he is.
struct RestingCase {
  const char* Name;
  SDL_Event Down;
};

class RestingOnTheJoystickCentre : public InputReplayTest, public testing::WithParamInterface<RestingCase> {};

TEST_P(RestingOnTheJoystickCentre, GivesNoDirectionInAnyFrame) {
  LoadMainScene();
  engine::input::SdlInputBackend device;
  device.SetWindowSize(engine::Vector2(Width, Height));
  engine::input::InputSystem input(device);
  engine::input::Input::SetSimulateMouseWithTouches(false);
  device.HandleEvent(GetParam().Down);
  for (int frame = 0; frame < 30; ++frame) {
    const ControlState state = RunFrame(input);
    ASSERT_EQ(state.TouchCount, 1) << "frame " << frame;
    ASSERT_EQ(state.Direction, engine::Vector3(0.0f)) << state << ", frame " << frame;
    const engine::Vector3 order = Player::OrderReceive_Direction();
    ASSERT_EQ(order, engine::Vector3(0.0f)) << "the hero is sent to (" << order.x << ", " << order.z << "), frame " << frame;
  }
  const auto* knob = scene->Find("UI/layer_RoleControl/Joystick/Knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetTransform().Position(), Joystick_UI::Instance->GetTransform().Position()) << "the knob rests on the centre";
}

INSTANTIATE_TEST_SUITE_P(Cases, RestingOnTheJoystickCentre,
                         testing::Values(RestingCase{"Finger", FingerEvent(SDL_FINGERDOWN, 21, 220, 220)},
                                         RestingCase{"Mouse", MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 220, 500)}),
                         [](const auto& param) { return param.param.Name; });

}  // namespace
}  // namespace game
