/*
 * Hands each static query to whichever world is current at the time of the call, keeping no
 * pointer between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           std::uint32_t layerMask, TriggerQuery triggers) {
  const PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return std::nullopt;
  return world->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::GroundBelow(Vector3 origin, float maxDistance, std::uint32_t layerMask) {
  const PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return std::nullopt;
  // Though const, this can write: the first call after a static piece is placed, moved or removed
  // rebuilds the world's ground lookup.
  return world->GroundBelow(origin, maxDistance, layerMask);
}

}  // namespace engine::physics
