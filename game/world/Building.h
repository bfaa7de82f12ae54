#pragma once
// What the shop, hire office, forge and well share: the relay at the door whose volume marks
// where the hero uses the building, subscribed once when the building starts (pooled buildings
// keep it while they wait, inactive, in the pool). Contacts of anyone but the hero are ignored.

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/core/Weak.h"
#include "game/world/MyInteractableObject.h"

namespace game {

class Building : public engine::Component {
 public:
  engine::Weak<MyInteractableObject> interactableObject;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual void OnHeroEnter() = 0;
  virtual void OnHeroExit() {}

 private:
  void OnEnter(engine::physics::Collider& other);
  void OnExit(engine::physics::Collider& other);
  engine::Uncopied<bool> _subscribed;
};

}  // namespace game
