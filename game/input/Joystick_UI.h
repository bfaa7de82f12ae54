#pragma once
// The on-screen joystick: the first finger that went down on its base steers, wherever it
// moves afterwards, and the knob follows the finger up to the base's rim. Gives the hero a
// unit direction on the ground plane (screen right = world +x, screen up = world +z). Lives
// on the joystick's base element (a game pad's left stick gives the same direction) under the role-control layer; works in its OnUIUpdate
// handler, registered while the component is enabled.

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/ui/RectTransform.h"
#include "game/base/MyEvents.h"

namespace game {

class Joystick_UI : public engine::Component {
  ENGINE_COMPONENT(Joystick_UI)

 public:
  // The joystick in use; set when enabled and kept while it is hidden.
  static inline Joystick_UI* Instance = nullptr;

  Joystick_UI() = default;

  // The knob drawn over the base ("joystickObject").
  engine::Weak<engine::GameObject> joystickObject;
  // (x, 0, z) of unit length, or zero.
  engine::Vector3 _direction{0.0f};

  // While the joystick is active in the scene: _direction while a finger steers, otherwise
  // the game pad's left stick as a unit direction; zero while it is inactive.
  engine::Vector3 Direction() const;
  static engine::Vector3 PadDirection();

  // Activate and deactivate the joystick in use, for the UI layout to call.
  void Show();
  void Close();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnUIUpdate(MyEvents::Objs objs);
  void ReceiveTouch();
  void ResetToZero();
  void MoveKnob(engine::Vector3 position);
  // Half the base rectangle's width.
  float Radius();
  engine::ui::RectTransform* TheRectTransform();

  engine::Uncopied<engine::Weak<engine::ui::RectTransform>> _rectTransform;
};

}  // namespace game
