#pragma once
// The relay on a map piece's trigger volume: passes every contact of the volume (enter, stay at
// each physics step, leave) on to the handlers subscribed by the buildings, exits and trees
// that share the volume. Lives on the piece's object; its hooks run from the physics step.

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/base/CallbackList.h"

namespace game {

class MyInteractableObject : public engine::Component {
  ENGINE_COMPONENT(MyInteractableObject)

 public:
  CallbackList<engine::physics::Collider&> OnInteractableObjectTriggerEnter;
  CallbackList<engine::physics::Collider&> OnInteractableObjectTriggerStay;
  CallbackList<engine::physics::Collider&> OnInteractableObjectTriggerExit;

  void OnTriggerEnter(engine::physics::Collider& other) override { OnInteractableObjectTriggerEnter.Invoke(other); }
  void OnTriggerStay(engine::physics::Collider& other) override { OnInteractableObjectTriggerStay.Invoke(other); }
  void OnTriggerExit(engine::physics::Collider& other) override { OnInteractableObjectTriggerExit.Invoke(other); }

  // The hero test every reaction starts with: the collider belongs to the hero of the running game.
  static bool IsHero(const engine::physics::Collider& other);
};

}  // namespace game
