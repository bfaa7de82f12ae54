#pragma once
// The closest hit of a ray cast, among the pieces its layer mask and trigger choice let it see;
// a ray that starts inside a collider does not see it. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>

#include "engine/physics/RaycastHit.h"

namespace engine::physics {

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask, TriggerQuery triggers);

  bool needsCollision(btBroadphaseProxy* proxy) const override;

 private:
  std::uint32_t _layerMask;
  TriggerQuery _triggers;
};

// The hit a finished ray walk found, if any; `reach` is the ray's length.
std::optional<RaycastHit> HitOf(const RayCallback& callback, float reach);

}  // namespace engine::physics
