#pragma once
// Bullet's solver grows its work lists to exactly the largest step so far, so a crowd that packs
// a little tighter reallocates them step after step. Growing them by half on every new maximum
// makes that rare; called after each step, when the lists are empty and cheap to move.
//
// It also solves a friction row for every contact, even where both sides have no friction (all
// fighters and the ground by default); such a row is clamped to no impulse and changes nothing.
// A pass over contacts alone (no joints, no rolling friction, Bullet's default order) skips them
// and solves the rest as Bullet does; any other pass is Bullet's own. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class ContactSolver final : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

  // A contact with no friction at all gets its normal row only. Every contact row names a
  // friction row (Bullet reads it back as the contact's sideways impulse), so those without
  // friction share one row that holds no impulse and limits it to none: the friction passes
  // leave it at zero, as they would each of the rows Bullet would have made.
  void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

  // Room, made when bodies join, for the contacts of a packed crowd of `bodies`, so a crowd that
  // presses tighter does not grow the lists (an allocation inside a step) step after step.
  void KeepRoomFor(int bodies);
  void KeepHeadroom();

 private:
  btScalar SolveContactsAndFriction();
  static bool Frictionless(const btPersistentManifold& manifold);
  // Bullet's convertContact up to its friction rows.
  void ConvertFrictionless(btPersistentManifold& manifold, const btContactSolverInfo& info);
  int AddNoFrictionRow(int contact, int bodyA, int bodyB);

  int _capacities[5] = {};
  int _noFriction = -1;  // this step's shared row for contacts without friction, once made
};

}  // namespace engine::physics
