/*
 * Turns the hero's stay in a trigger volume into a request for a map change. OnEnable finds the
 * relay and subscribes OnStay, which repeats the request at each stay contact and leaves the
 * decision to the game front.
 */
#include "game/world/MapTransfer.h"

#include "engine/base/Log.h"
#include "game/core/GameFront.h"

namespace game {

void MapTransfer::VisitFields(engine::FieldVisitor& visitor) {
  visitor.Field("mapKey", mapKey);
  visitor.Field("playerInitialPositionName", playerInitialPositionName);
  engine::Reference(visitor, "_myInteractableObject", _myInteractableObject);
}

void MapTransfer::OnEnable() {
  // A relay already referenced wins over the one on this object.
  if (!_myInteractableObject) _myInteractableObject = GetComponent<MyInteractableObject>();
  if (!_myInteractableObject) {
    engine::Log::Error("map exit '{}' has no MyInteractableObject: it never reacts", GetGameObject().Name());
    return;
  }
  _subscribedTo = _myInteractableObject.Get();
  _subscribedTo->OnInteractableObjectTriggerStay.Add<&MapTransfer::OnStay>(this);
}

void MapTransfer::OnDisable() {
  // The weak reference guards the raw pointer: once the relay is destroyed or replaced, the two
  // differ and the old pointer is not followed.
  if (_subscribedTo != nullptr && _myInteractableObject.Get() == _subscribedTo) {
    _subscribedTo->OnInteractableObjectTriggerStay.Remove<&MapTransfer::OnStay>(this);
  }
  _subscribedTo = nullptr;
}

void MapTransfer::OnStay(engine::physics::Collider& other) {
  if (mapKey.empty() || !MyInteractableObject::IsHero(other)) return;
  GameFront* front = GameFront::Instance();
  if (front == nullptr) return;
  // On this branch playerInitialPositionName plays no part.
  if (mapKey == NextBattleMapKey) {
    front->GoToNextWarLevelMap();
  } else {
    front->ChangeMap(mapKey, playerInitialPositionName);
  }
}

}  // namespace game
