/*
 * Joins the contacts of a door's relay to the hooks OnHeroEnter and OnHeroExit that each kind of
 * building fills in. Start subscribes, and the two handlers drop colliders that are not the
 * hero's, log the visit and call the hook.
 */
#include "game/world/Building.h"

#include "engine/base/Log.h"

namespace game {

void Building::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "interactableObject", interactableObject);
}

void Building::Start() {
  if (!interactableObject) {
    engine::Log::Error("building '{}' has no interactableObject: it never reacts", GetGameObject().Name());
    return;
  }
  interactableObject->OnInteractableObjectTriggerEnter.Add<&Building::OnEnter>(this);
  interactableObject->OnInteractableObjectTriggerExit.Add<&Building::OnExit>(this);
  // Set only once both handlers are in, so OnDestroy removes nothing when Start gave up early or
  // never ran.
  _subscribed = true;
}

void Building::OnDestroy() {
  // The relay is held weakly and may be destroyed before the building.
  if (!_subscribed || !interactableObject) return;
  interactableObject->OnInteractableObjectTriggerEnter.Remove<&Building::OnEnter>(this);
  interactableObject->OnInteractableObjectTriggerExit.Remove<&Building::OnExit>(this);
}

// The log names each visit, so a recorded walk through the town can be followed.
void Building::OnEnter(engine::physics::Collider& other) {
  if (!MyInteractableObject::IsHero(other)) return;
  engine::Log::Info("the hero comes to '{}'", GetGameObject().Name());
  OnHeroEnter();
}

void Building::OnExit(engine::physics::Collider& other) {
  if (!MyInteractableObject::IsHero(other)) return;
  engine::Log::Info("the hero leaves '{}'", GetGameObject().Name());
  OnHeroExit();
}

}  // namespace game
