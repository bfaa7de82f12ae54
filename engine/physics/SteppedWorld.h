#pragma once
// A body that does not turn (a fighter: its rotation is frozen) moves by its velocity alone, so
// its next place is its origin moved along the velocity with the rotation kept as it is. Bullet
// rebuilds the rotation through a quaternion for every body, and bounds every moving body twice
// (where it is and where it is going); for a body that keeps its rotation the second bounds are
// the first moved along, and nothing else is asked of the shape. Turning bodies, swept bodies and
// any setting this world does not use take Bullet's own path. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Room for the contacts of `manifolds` touching pairs in the step's list of them.
  void KeepRoomForContacts(int manifolds);

 protected:
  // Bullet looks for swept contacts by predicting every body's next place, though only a body
  // fast enough for its sweep threshold gets any; in a crowd that walks, none is. The prediction
  // is the velocity times the step, so the fast ones are picked out from it directly.
  void createPredictiveContacts(btScalar timeStep) override;

  // Bullet's own release empties the list of swept contacts by freeing its storage, so every
  // step with a fast body would make it anew; here the manifolds go back the same way and the
  // storage stays.
  void ReleaseSweptContacts();

  // The step's lists of bodies, and the swept contacts (one per fast body at most), hold at most
  // every moving body: room for all of them is made once in the first step after bodies were
  // added, not bit by bit while a step fills the lists.
  void KeepRoomForBodies();

  void predictUnconstraintMotion(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

  // Bodies in this world never sleep (game code sets velocities directly, so every body is kept
  // awake), and without joints Bullet's islands only split the solver's work into groups: the
  // step is solved as one group, every awake body with every contact that responds, which is
  // what Bullet does for a single island. Joints bring Bullet's own island path back.
  void calculateSimulationIslands() override;
  void solveConstraints(btContactSolverInfo& info) override;

  // Nothing here has a motion state or is a kinematic Bullet body (pieces that follow a body
  // are plain collision objects placed by the world), so Bullet's passes for them do nothing.
  void synchronizeMotionStates() override {}
  void saveKinematicState(btScalar) override {}

  void updateAabbs() override;

 private:
  static bool Turns(const btRigidBody& body) { return !body.getAngularVelocity().isZero(); }
  bool NeedsSweep(const btRigidBody& body, btScalar timeStep) const;

  btAlignedObjectArray<btRigidBody*> _fast;
  btAlignedObjectArray<btCollisionObject*> _awake;
  btAlignedObjectArray<btPersistentManifold*> _touching;
};

}  // namespace engine::physics
