#include "game/input/TouchControls_UI.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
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

// The player's size grows the control and its distance from the anchor alike, so a cluster
// of controls in a corner grows apart instead of into each other; a fixed-size child (the
// joystick's knob) grows with it, a stretched one follows by itself; back to 1 is the scene's.
TEST_F(TouchControls_UITest, ThePlayersSizeScalesTheControlFromItsAnchorAndItsKnob) {
  engine::GameObject& stick = AddElement("Joystick", {220, 220}, {280, 280}, layer);
  engine::GameObject& knob = AddElement("Knob", {0, 0}, {120, 120}, &stick);
  auto& knobRect = *knob.GetComponent<engine::ui::RectTransform>();
  knobRect.AnchorMin = knobRect.AnchorMax = engine::Vector2(0.5f);
  stick.AddComponent<TouchControls_UI>();
  const auto& rect = *stick.GetComponent<engine::ui::RectTransform>();
  for (const float size : {1.5f, 0.5f, 1.0f}) {
    TouchControls_UI::PlayerSize = size;
    Step(Idle());
    EXPECT_EQ(rect.Size, engine::Vector2(280.0f * size)) << size;
    EXPECT_EQ(rect.Offset, engine::Vector2(220.0f * size)) << size;
    EXPECT_EQ(knobRect.Size, engine::Vector2(120.0f * size)) << size;
  }
}

}  // namespace
}  // namespace game
