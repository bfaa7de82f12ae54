/*
 * Shows a number as text that rises, turns with the main camera and fades until its time is up.
 * Init sets text, colour and place; between OnEnable and OnDisable the role update event drives
 * the motion, and ReleaseNow ends it.
 */
#include "game/roles/JumpNumber.h"

#include <charconv>
#include <string>

#include "engine/render/Camera.h"

namespace game {

void JumpNumber::VisitFields(engine::FieldVisitor& visitor) { engine::Reference(visitor, "glyphcard", glyphcard); }

void JumpNumber::Init(int number, engine::Vector3 position, engine::Color color) {
  if (engine::ui::TextMesh* label = glyphcard.Get()) {
    // A number's text fits the string's own buffer: no allocation.
    char digits[16];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end.
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    label->SetText(std::string(digits, end));
    label->TextColor = color;
  }
  _color = color;
  GetTransform().SetPosition(position);
}

void JumpNumber::OnEnable() { MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&JumpNumber::OnRoleUpdate>(this)); }

void JumpNumber::OnDisable() { MyEvents::Remove(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&JumpNumber::OnRoleUpdate>(this)); }

void JumpNumber::OnRoleUpdate(MyEvents::Objs objs) {
  const float deltaTime = MyEvents::SingleFloat(objs);
  engine::Transform& transform = GetTransform();
  transform.SetPosition(transform.Position() + engine::math::Up * (deltaTime * RiseSpeed));
  if (engine::render::Camera* camera = engine::render::Camera::MainCamera()) {
    transform.SetRotation(camera->GetTransform().Rotation());
  }
  _time += deltaTime;
  if (static_cast<double>(_time) >= LifeTime) {
    ReleaseNow();
    // ReleaseNow has zeroed the time, so going on would set the text back to its full alpha.
    return;
  }
  if (engine::ui::TextMesh* label = glyphcard.Get()) {
    // Linear fade from the alpha given to Init: after 0.05 of 0.2 seconds an alpha of 1 is down to
    // 0.75.
    label->TextColor.a = _color.a * (1.0f - static_cast<float>(_time / LifeTime));
  }
}

void JumpNumber::ReleaseNow() {
  // Init leaves the time alone, so this reset is what gives a reused number its whole life again.
  _time = 0.0f;
  MyObject* myObject = TheMyObject();
  if (myObject != nullptr && myObject->Pool() != nullptr) {
    myObject->Release_MyObject();
  } else {
    GetGameObject().SetActive(false);
  }
}

MyObject* JumpNumber::TheMyObject() {
  if (!_myObject) _myObject = GetComponent<MyObject>();
  return _myObject.Get();
}

}  // namespace game
