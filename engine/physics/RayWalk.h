#pragma once
// Bullet's rayTest (its broad phase finds the pieces whose bounds the ray crosses, and each is
// cast against in turn), except that boxes are solved directly wherever BoxRay can: the ground a
// fighter stands on is one big box, and Bullet's general cast steps toward it point by point.
// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class RayCallback;

class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(const btVector3& from, const btVector3& to, RayCallback& result, bool directBoxes);

  // The broad phase hands a piece to the walk only when the ray meets the piece's box; the same
  // test, for a piece handed over directly.
  bool MeetsLeaf(const btBroadphaseProxy& proxy) const;

  bool process(const btBroadphaseProxy* proxy) override;

 private:
  bool SolvedAsBox(const btCollisionObject& object);

  btTransform _from;
  btTransform _to;
  RayCallback& _result;
  bool _directBoxes;
};

}  // namespace engine::physics
