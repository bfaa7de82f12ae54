#include "engine/physics/PairFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PieceKind.h"

namespace engine::physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const {
  const auto* a = static_cast<const btCollisionObject*>(first->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(second->m_clientObject);
  // Two static pieces never start or stop touching, and a static volume never reports.
  if (a->getUserIndex() != MovingPiece && b->getUserIndex() != MovingPiece) return false;
  const auto* colliderA = static_cast<const Collider*>(a->getUserPointer());
  const auto* colliderB = static_cast<const Collider*>(b->getUserPointer());
  // A shapeless body touches nothing; an object's own pieces do not touch each other.
  if (colliderA == nullptr || colliderB == nullptr) return false;
  return &colliderA->GetGameObject() != &colliderB->GetGameObject();
}

}  // namespace engine::physics
