#include "game/input/Joystick_UI.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/TapBlocker.h"
#include "game/input/MyTouchHandler.h"

namespace game {

using engine::Vector3;

Vector3 Joystick_UI::Direction() const {
  // A finger on the base steers first; a pad's stick steers even while the on-screen
  // controls are faded out for it.
  if (GetGameObject().ActiveInHierarchy() && _direction != Vector3(0.0f)) return _direction;
  if (!GetGameObject().ActiveInHierarchy()) return Vector3(0.0f);
  return PadDirection();
}

Vector3 Joystick_UI::PadDirection() {
  const engine::Vector2 stick = engine::input::Input::Pad().LeftStick;
  const float length = glm::length(stick);
  if (length < 1e-5f) return Vector3(0.0f);
  return Vector3(stick.x / length, 0.0f, stick.y / length);
}

void Joystick_UI::Show() {
  if (Instance != nullptr) Instance->GetGameObject().SetActive(true);
}

void Joystick_UI::Close() {
  if (Instance != nullptr) Instance->GetGameObject().SetActive(false);
}

void Joystick_UI::VisitFields(engine::FieldVisitor& visitor) { engine::Reference(visitor, "joystickObject", joystickObject); }

void Joystick_UI::OnEnable() {
  Instance = this;
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Joystick_UI::OnUIUpdate>(this));
  ResetToZero();
}

void Joystick_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Joystick_UI::OnUIUpdate>(this));
  ResetToZero();
}

void Joystick_UI::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Joystick_UI::OnUIUpdate(MyEvents::Objs) { ReceiveTouch(); }

void Joystick_UI::ReceiveTouch() {
  const Vector3 base = GetTransform().Position();
  const float radius = Radius();
  const MyTouchHandler::TouchNode* owner = nullptr;
  // Only the start point counts: the finger keeps the joystick wherever it goes afterwards,
  // unless a panel or the black screen now lies over that point.
  for (const MyTouchHandler::TouchNode& node : MyTouchHandler::TouchDic()) {
    const engine::Vector2 began(node.touchBeganPosition);
    if (glm::distance(node.touchBeganPosition, base) < radius && !engine::ui::TapBlocker::IsCovered(GetGameObject(), began)) {
      owner = &node;
      break;
    }
  }
  if (owner == nullptr) {
    ResetToZero();
    return;
  }
  const Vector3 finger(owner->touch.Position, 0.0f);
  engine::Vector2 offset(finger.x - base.x, finger.y - base.y);
  const float length = glm::length(offset);
  const engine::Vector2 direction = length > 1e-5f ? offset / length : engine::Vector2(0.0f);
  const float travel = std::min(radius, glm::distance(finger, base));
  MoveKnob(base + Vector3(direction.x * travel, direction.y * travel, 0.0f));
  _direction = Vector3(direction.x, 0.0f, direction.y);
}

void Joystick_UI::ResetToZero() {
  MoveKnob(GetTransform().Position());
  _direction = Vector3(0.0f);
}

void Joystick_UI::MoveKnob(Vector3 position) {
  engine::GameObject* knob = joystickObject.Get();
  if (knob == nullptr) return;
  // The renderer draws an element from its laid-out rectangle and every layout pass places it
  // from its offset again, so a knob with a rectangle is moved through its offset.
  if (auto* rect = knob->GetComponent<engine::ui::RectTransform>()) {
    const float scale = rect->Size.x > 0.0f ? rect->Width() / rect->Size.x : 1.0f;
    if (scale > 0.0f) rect->Offset += (engine::Vector2(position.x, position.y) - rect->Centre()) / scale;
    rect->Layout();
    return;
  }
  knob->GetTransform().SetPosition(position);
}

float Joystick_UI::Radius() {
  engine::ui::RectTransform* rect = TheRectTransform();
  return rect != nullptr ? rect->Width() * 0.5f : 0.0f;
}

engine::ui::RectTransform* Joystick_UI::TheRectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::ui::RectTransform>();
  return _rectTransform.Get();
}

}  // namespace game
