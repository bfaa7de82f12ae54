/*
 * Builds the small scene that control tests run in and turns scripted fingers into input frames.
 * SetUp makes the canvas, AddElement places controls on it, and Step sends one frame through
 * input, touch table and UI event in that order.
 */
#include "tests/game/input/ControlsFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/MyEvents.h"
#include "game/input/MyTouchHandler.h"
#include "tests/support/ResetGameState.h"

namespace game::testing_controls {

using engine::input::TouchPhase;

engine::input::InputFrame Fingers(std::initializer_list<Finger> fingers) {
  engine::input::InputFrame frame;
  for (const Finger& finger : fingers) {
    const engine::Vector2 position(finger.X, finger.Y);
    // The mouse id fills the frame's mouse state instead of adding a touch. Began gives the flags
    // true, true, false; Ended gives false, false, true; other phases count as held.
    if (finger.Id == MyTouchHandler::MouseFingerId) {
      const bool up = finger.Phase == TouchPhase::Ended;
      frame.Mouse = engine::input::MouseState{position, finger.Phase == TouchPhase::Began, !up, up};
      continue;
    }
    frame.Touches.push_back(engine::input::Touch{finger.Id, position, engine::Vector2(0.0f), 1.0f, finger.Phase});
  }
  return frame;
}

void ControlsFixture::SetUp() {
  testing_support::ResetGameState();
  scene = std::make_unique<engine::Scene>("Controls");
  canvas = &scene->CreateObject("UI");
  canvas->AddComponent<engine::ui::Canvas>();
}

void ControlsFixture::TearDown() {
  scene.reset();  // disables every control, which takes its handler off the bus
  testing_support::ResetGameState();
}

engine::GameObject& ControlsFixture::AddElement(const char* name, engine::Vector2 centre, engine::Vector2 size, engine::GameObject* parent) {
  engine::GameObject& object = (parent != nullptr ? *parent : *canvas).CreateChild(name);
  auto& rect = object.AddComponent<engine::ui::RectTransform>();
  // Both anchors sit at the parent's zero corner, so the offset is the centre measured from there.
  rect.AnchorMin = rect.AnchorMax = engine::Vector2(0.0f);
  rect.Offset = centre;
  rect.Size = size;
  // Step runs no layout pass, so the rect is laid out here, after its fields are set.
  rect.Layout();
  return object;
}

void ControlsFixture::Step(const engine::input::InputFrame& frame) {
  engine::input::Input::Publish(frame);
  MyTouchHandler::UpdateTouchedPoints();
  MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {MyEvents::Value(1.0f / 60.0f)});
}

}  // namespace game::testing_controls
