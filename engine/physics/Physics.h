#pragma once
// Scene queries against the current physics world (PhysicsWorld::Current()). Static, for game
// code that asks "what lies below me" without holding the world; without a world nothing is hit.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics {

class Physics {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

  // The nearest collider along the ray, on a layer in `layerMask` (bit n = layer n), within
  // `maxDistance` world units. `direction` need not be of unit length; a zero direction or a
  // distance that is not positive hits nothing. A collider that contains the origin is not
  // hit, so a fighter's ground ray from inside its own capsule sees the ground below.
  static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           std::uint32_t layerMask = AllLayers,
                                           TriggerQuery triggers = TriggerQuery::Ignore);

  // What a ray from `origin` straight down (within `maxDistance`, on `layerMask`, triggers
  // ignored) hits among the pieces that do not move: the map's ground, walls and props, not
  // bodies nor the pieces that move with them. The same answer as Raycast wherever nothing that
  // moves is in the way, at the cost of the few pieces under the spot (a fighter's ground snap).
  static std::optional<RaycastHit> GroundBelow(Vector3 origin, float maxDistance = std::numeric_limits<float>::infinity(),
                                               std::uint32_t layerMask = AllLayers);
};

}  // namespace engine::physics
