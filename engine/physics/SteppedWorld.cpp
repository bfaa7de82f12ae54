/*
 * Replaces parts of Bullet's fixed step with shorter passes for bodies that keep their rotation,
 * and hands the rest to Bullet. Bullet calls them in order: motion is predicted, swept contacts
 * are made, bounds are updated, contacts are solved and transforms are integrated. The predicted
 * place is left in each body's interpolation transform, where updateAabbs reads it. The scratch
 * lists are emptied before each use but keep their storage, and _fast serves two passes with
 * different contents.
 */
#include "engine/physics/SteppedWorld.h"

#include <algorithm>

namespace engine::physics {

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
  // Last step's manifolds go back first, and room is made before the list of fast bodies and the
  // solver's list of awake ones are filled.
  ReleaseSweptContacts();
  KeepRoomForBodies();
  _fast.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Every body's sweep starts afresh, as Bullet's own pass would have it.
    body->setHitFraction(1);
    if (NeedsSweep(*body, timeStep)) _fast.push_back(body);
  }
  if (_fast.size() > 0) createPredictiveContactsInternal(&_fast[0], _fast.size(), timeStep);
}

void SteppedWorld::KeepRoomForContacts(int manifolds) {
  // Growth at least doubles, so slowly rising counts do not reallocate each time: a capacity of
  // 100 asked for 101 becomes 200, asked for 300 becomes 300.
  if (_touching.capacity() < manifolds) _touching.reserve(std::max(manifolds, _touching.capacity() * 2));
}

void SteppedWorld::ReleaseSweptContacts() {
  // The dispatcher must get each manifold back before the pointers are dropped; otherwise it would
  // still list them and the solver would meet old contacts again.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
  m_predictiveManifolds.resize(0);
}

void SteppedWorld::KeepRoomForBodies() {
  const int bodies = m_nonStaticRigidBodies.size();
  if (_fast.capacity() < bodies) _fast.reserve(bodies);
  if (_awake.capacity() < bodies) _awake.reserve(bodies);
  if (m_predictiveManifolds.capacity() < bodies) m_predictiveManifolds.reserve(bodies);
}

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    // Damping changes the velocity, so it comes before the prediction that uses it.
    body->applyDamping(timeStep);
    // The choice rests on the current angular velocity, not on a frozen setting: a free body that
    // happens not to spin takes the short path too.
    if (Turns(*body)) {
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    } else {
      btTransform& next = body->getInterpolationWorldTransform();
      next.setBasis(body->getWorldTransform().getBasis());
      next.setOrigin(body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
    }
  }
}

void SteppedWorld::integrateTransforms(btScalar timeStep) {
  // Speculative restitution needs extra work that the short path does not do, so the whole pass
  // goes to Bullet.
  if (m_applySpeculativeContactRestitution) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  _fast.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // The solver has changed velocities since the swept contacts were made, so the sweep question
    // is asked again. Here the list also takes turning bodies, as both kinds need Bullet's
    // integration.
    if (Turns(*body) || NeedsSweep(*body, timeStep)) {
      _fast.push_back(body);
      continue;
    }
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    btTransform next(body->getWorldTransform().getBasis(),
                     body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
    body->proceedToTransform(next);
  }
  if (_fast.size() > 0) integrateTransformsInternal(&_fast[0], _fast.size(), timeStep);
}

// Must branch on the same condition as solveConstraints: Bullet's solving path relies on the
// islands built here, while the single group does not use them.
void SteppedWorld::calculateSimulationIslands() {
  if (m_constraints.size() != 0) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void SteppedWorld::solveConstraints(btContactSolverInfo& info) {
  if (m_constraints.size() != 0) {
    btDiscreteDynamicsWorld::solveConstraints(info);
    return;
  }
  _awake.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->isActive()) _awake.push_back(m_nonStaticRigidBodies[i]);
  }
  _touching.resize(0);
  for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
    btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // One awake side is enough, as with a body resting on static ground. needsResponse leaves out
    // trigger pairs, which must not push anything.
    if ((a->isActive() || b->isActive()) && m_dispatcher1->needsResponse(a, b)) _touching.push_back(manifold);
  }
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
  // With no awake body there is nothing to solve, and taking the address of the first element of
  // an empty list would be invalid. prepareSolve and allSolved still run as a pair.
  if (_awake.size() > 0) {
    m_constraintSolver->solveGroup(&_awake[0], _awake.size(), _touching.size() > 0 ? &_touching[0] : nullptr,
                                   _touching.size(), nullptr, 0, info, m_debugDrawer, m_dispatcher1);
  }
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

void SteppedWorld::updateAabbs() {
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    const btTransform& now = object->getWorldTransform();
    const btTransform& next = object->getInterpolationWorldTransform();
    const bool swept = getDispatchInfo().m_useContinuous && object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                       !object->isStaticOrKinematicObject();
    // Moving the bounds along is right only while the rotation stays equal; a turned shape can
    // have bounds of another size. Objects without a predicted move also take Bullet's path.
    if (!swept || !(now.getBasis() == next.getBasis())) {
      updateSingleAabb(object);
      continue;
    }
    btVector3 low, high;
    object->getCollisionShape()->getAabb(now, low, high);
    btVector3 lowMove = next.getOrigin() - now.getOrigin();
    btVector3 highMove = lowMove;
    // Only the side facing the movement grows. With x bounds 9.5 to 10.5, a move of 0.2 and a
    // threshold of 0.02, they become 9.48 to 10.72, covering both the start and the end.
    lowMove.setMin(btVector3(0, 0, 0));
    highMove.setMax(btVector3(0, 0, 0));
    low += lowMove - threshold;
    high += highMove + threshold;
    // Bullet's own path reports a body whose bounds blew up and takes it out of the step.
    if (!((high - low).length2() < btScalar(1e12))) {
      // The comparison is negated so that NaN bounds land here too, along with a diagonal of a
      // million units or more.
      updateSingleAabb(object);
      continue;
    }
    m_broadphasePairCache->setAabb(object->getBroadphaseHandle(), low, high, m_dispatcher1);
  }
}

// The threshold is a squared distance per step, and zero turns sweeping off. With 0.25 and a step
// of 0.02, a speed of 25 moves 0.5 and is not swept, as the squares are equal; a speed of 30 gives
// 0.36 and is.
bool SteppedWorld::NeedsSweep(const btRigidBody& body, btScalar timeStep) const {
  const btScalar threshold = body.getCcdSquareMotionThreshold();
  return getDispatchInfo().m_useContinuous && threshold != 0 &&
         threshold < (body.getLinearVelocity() * timeStep).length2();
}

}  // namespace engine::physics
