#pragma once
// A small screen for the control tests: a 1280x720 canvas in a scene, elements placed by their
// centre and size in pixels, and frames of scripted touches run the way the frame loop runs
// them (Input, then the touch table, then the UI update event).

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputFrame.h"

namespace game::testing_controls {

// One finger in one frame; the id MyTouchHandler::MouseFingerId stands for the left mouse button.
struct Finger {
  int Id;
  float X;
  float Y;
  engine::input::TouchPhase Phase;
};

engine::input::InputFrame Fingers(std::initializer_list<Finger> fingers);
inline engine::input::InputFrame Idle() { return engine::input::InputFrame{}; }

class ControlsFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An element under `parent` (the canvas by default) whose centre is `centre` in pixels.
  engine::GameObject& AddElement(const char* name, engine::Vector2 centre, engine::Vector2 size, engine::GameObject* parent = nullptr);

  // One frame: publishes the input, refreshes the touch table, raises the UI update.
  void Step(const engine::input::InputFrame& frame);

  std::unique_ptr<engine::Scene> scene;
  engine::GameObject* canvas = nullptr;
};

}  // namespace game::testing_controls
