#pragma once
// Bullet's narrow phase for a capsule against a box, the pair every fighter has with the ground
// and the walls. Bullet's general convex test (GJK) costs most of a crowded step; this one finds
// the capsule axis point nearest the box in closed form when the axis lies in one region outside
// the box (standing on the ground, leaning on a wall), else with a short one-dimensional search
// (the signed distance to a box is convex along a line), and keeps one contact there. Registered by the
// physics world for both orders of the pair; internal to engine/physics.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine::physics {

class CapsuleBoxCollisionAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, bool swapped);
  ~CapsuleBoxCollisionAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  struct CreateFunc final : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  btPersistentManifold* _manifold = nullptr;
  bool _ownManifold = false;
  bool _swapped;
};

}  // namespace engine::physics
