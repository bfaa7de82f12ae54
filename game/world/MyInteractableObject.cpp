#include "game/world/MyInteractableObject.h"

#include "game/base/GameFront.h"

namespace game {

bool MyInteractableObject::IsHero(const engine::physics::Collider& other) {
  const GameFront* front = GameFront::Instance();
  return front != nullptr && front->IsHero(other.GetGameObject());
}

}  // namespace game
