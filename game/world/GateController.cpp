/*
 * Passes a gate's orders to its Animator as triggers, looking the Animator up on the gate's own
 * object while no reference is set.
 */
#include "game/world/GateController.h"

namespace game {

void GateController::VisitFields(engine::FieldVisitor& visitor) { engine::Reference(visitor, "_animator", _animator); }

void GateController::SetTrigger(std::string_view trigger) {
  if (!_animator) _animator = GetComponent<engine::animation::Animator>();
  if (_animator) _animator->SetTrigger(trigger);
}

}  // namespace game
