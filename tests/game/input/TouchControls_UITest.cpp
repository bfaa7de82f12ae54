#include "game/input/TouchControls_UI.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "tests/game/input/ControlsFixture.h"

namespace game {
namespace {

using engine::input::InputFrame;
using engine::input::TouchPhase;
using testing_controls::Fingers;
using testing_controls::Idle;

InputFrame PadIdle() {
  InputFrame frame;
  frame.Pad.Connected = true;
  return frame;
}

InputFrame PadSteering() {
  InputFrame frame = PadIdle();
  frame.Pad.LeftStick = engine::Vector2(1.0f, 0.0f);
  return frame;
}

class TouchControls_UITest : public testing_controls::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    layer = &AddElement("layer_RoleControl", {640, 360}, {1280, 720});
    controls = &layer->AddComponent<TouchControls_UI>();
    controls->Opacity = 0.7f;
  }

  float Alpha() const { return layer->GetComponent<engine::ui::CanvasGroup>()->Alpha; }

  engine::GameObject* layer = nullptr;
  TouchControls_UI* controls = nullptr;
};

// Each frame and the controls' alpha after it: shown until the pad is used, hidden while it
// rests, back with the next touch or when the pad goes.
TEST_F(TouchControls_UITest, TheControlsHideWhileThePadIsUsedAndComeBackOnTheNextTouch) {
  const std::vector<std::pair<InputFrame, float>> frames{
      {Idle(), 0.7f},
      {PadIdle(), 0.7f},
      {PadSteering(), 0.0f},
      {PadIdle(), 0.0f},
      {Fingers({{0, 100, 100, TouchPhase::Began}}), 0.7f},
      {PadSteering(), 0.0f},
      {Idle(), 0.7f},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Step(frames[i].first);
    EXPECT_FLOAT_EQ(Alpha(), frames[i].second) << "frame " << i;
  }
}

}  // namespace
}  // namespace game
