#pragma once
// Decides which broad-phase pairs are worth a narrow-phase test. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override;
};

}  // namespace engine::physics
