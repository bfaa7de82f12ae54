#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcherMt.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <LinearMath/btThreads.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxRay.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleBoxCollisionAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

namespace {

// btCollisionObject user index: whether the object moves with a body (static pieces do not).
constexpr int StaticPiece = 0;
constexpr int MovingPiece = 1;

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  // Bullet's pools hold 4096 by default; a crowd of 1,500 fighters touching the ground and each
  // other needs more, and every manifold past the pool would be a heap allocation.
  info.m_defaultMaxPersistentManifoldPoolSize = 16384;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
  return info;
}

// Bullet's pair table doubles whenever the broad phase holds more pairs than ever before; a
// fight bigger than the ones before it would grow it in the middle of a frame. Grown here once
// to room for `pairs`, by adding and removing that many pairs of stand-in proxies (the table
// keeps its size when pairs leave).
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
  std::vector<btBroadphaseProxy> proxies(static_cast<std::size_t>(pairs) + 1);
  for (std::size_t i = 0; i < proxies.size(); ++i) {
    proxies[i].m_uniqueId = static_cast<int>(i) + 1;
    proxies[i].m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    proxies[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  }
  for (std::size_t i = 1; i < proxies.size(); ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
  for (std::size_t i = 1; i < proxies.size(); ++i) cache.removeOverlappingPair(&proxies[0], &proxies[i], &dispatcher);
}

// Bullet's dispatcher keeps its contact manifolds in a list that doubles whenever more pairs
// touch than ever before; it gets room for as many manifolds as the pair table has pairs.
template <class Dispatcher>
class RoomyDispatcher final : public Dispatcher {
 public:
  RoomyDispatcher(btCollisionConfiguration* configuration, int manifolds) : Dispatcher(configuration) {
    this->m_manifoldsPtr.reserve(manifolds);
  }
};

// Decides which broad-phase pairs are worth a narrow-phase test.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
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
};

bool ShapeContains(const btCollisionObject& object, const btVector3& worldPoint) {
  const btVector3 local = object.getWorldTransform().invXform(worldPoint);
  const btCollisionShape* shape = object.getCollisionShape();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::abs(local.x()) < half.x() && std::abs(local.y()) < half.y() && std::abs(local.z()) < half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
      return local.length2() < radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const int axis = capsule->getUpAxis();
      btVector3 nearest(0, 0, 0);
      nearest[axis] = std::clamp(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
      return (local - nearest).length2() < capsule->getRadius() * capsule->getRadius();
    }
    default: return false;
  }
}

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask, TriggerQuery triggers)
      : ClosestRayResultCallback(from, to), _layerMask(layerMask), _triggers(triggers) {
    // Bullet's default cast drifts by a centimetre on rays that travel fifty units.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* collider = static_cast<const Collider*>(object->getUserPointer());
    if (collider == nullptr) return false;
    if (((_layerMask >> collider->GetGameObject().Layer()) & 1u) == 0) return false;
    if (_triggers == TriggerQuery::Ignore && !object->hasContactResponse()) return false;
    // A ray that starts inside a collider does not see it (a fighter's own body).
    return !ShapeContains(*object, m_rayFromWorld);
  }

 private:
  std::uint32_t _layerMask;
  TriggerQuery _triggers;
};

// Bullet's rayTest (its broad phase finds the pieces whose bounds the ray crosses, and each is
// cast against in turn), except that boxes are solved directly wherever BoxRay can: the ground a
// fighter stands on is one big box, and Bullet's general cast steps toward it point by point.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(const btVector3& from, const btVector3& to, RayCallback& result, bool directBoxes)
      : _from(btMatrix3x3::getIdentity(), from), _to(btMatrix3x3::getIdentity(), to), _result(result),
        _directBoxes(directBoxes) {
    // The ray's direction as Bullet's own walk prepares it for the bounds tests.
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  // Bullet's broad phase hands a piece to the walk only when the ray meets the box of the piece's
  // leaf in its tree (a little larger than the piece's bounds while it sits among the moving
  // ones); the same test, for a piece handed over directly.
  bool MeetsLeaf(const btBroadphaseProxy& proxy) const {
    const btDbvtNode& leaf = *static_cast<const btDbvtProxy&>(proxy).leaf;
    const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
    btScalar entry = 1;
    return btRayAabb2(_from.getOrigin(), m_rayDirectionInverse, m_signs, bounds, entry, 0, m_lambda_max);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // A hit at the origin cannot be bettered.
    if (_result.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!_result.needsCollision(object->getBroadphaseHandle())) return true;
    if (!_directBoxes || !SolvedAsBox(*object)) {
      btCollisionWorld::rayTestSingle(_from, _to, object, object->getCollisionShape(), object->getWorldTransform(),
                                      _result);
    }
    return true;
  }

 private:
  bool SolvedAsBox(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const BoxRay::Answer answer = BoxRay::Solve(*static_cast<const btBoxShape*>(shape), object.getWorldTransform(),
                                                _from.getOrigin(), _to.getOrigin());
    if (answer.What == BoxRay::Outcome::Undecided) return false;
    // Reported as Bullet's cast reports a hit, so the point is worked out the same way.
    if (answer.What == BoxRay::Outcome::Hit && answer.Fraction < _result.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult hit(&object, nullptr, answer.Normal, answer.Fraction);
      _result.addSingleResult(hit, true);
    }
    return true;
  }

  btTransform _from;
  btTransform _to;
  RayCallback& _result;
  bool _directBoxes;
};

// Bullet's solver grows its work lists to exactly the largest step so far, so a crowd that packs
// a little tighter reallocates them step after step. Growing them by half on every new maximum
// makes that rare; called after each step, when the lists are empty and cheap to move.
//
// It also solves a friction row for every contact, even where both sides have no friction (all
// fighters and the ground by default); such a row is clamped to no impulse and changes nothing.
// A pass over contacts alone (no joints, no rolling friction, Bullet's default order) skips them
// and solves the rest as Bullet does; any other pass is Bullet's own.
class Solver final : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    const bool contactsOnly = numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
                              m_tmpSolverContactRollingFrictionConstraintPool.size() == 0;
    const bool defaultOrder =
        (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
    if (!contactsOnly || !defaultOrder || iteration >= info.m_numIterations) {
      return btSequentialImpulseConstraintSolver::solveSingleIteration(
          iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    }
    return SolveContactsAndFriction();
  }

  // A contact with no friction at all gets its normal row only. Every contact row names a
  // friction row (Bullet reads it back as the contact's sideways impulse), so those without
  // friction share one row that holds no impulse and limits it to none: the friction passes
  // leave it at zero, as they would each of the rows Bullet would have made.
  void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override {
    _noFriction = -1;
    // Bullet's other layouts expect friction rows side by side with their contacts.
    const bool ownLayout =
        (info.m_solverMode & (SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
    for (int i = 0; i < count; ++i) {
      if (ownLayout && Frictionless(*manifolds[i])) ConvertFrictionless(*manifolds[i], info);
      else convertContact(manifolds[i], info);
    }
  }

  // Room, made when bodies join, for the contacts of a packed crowd of `bodies`, so a crowd that
  // presses tighter does not grow the lists (an allocation inside a step) step after step.
  void KeepRoomFor(int bodies) {
    constexpr int ContactsPerBody = 8;
    const int contacts = bodies * ContactsPerBody;
    ReserveAtLeast(m_tmpSolverBodyPool, bodies + 1, _capacities[0]);
    ReserveAtLeast(m_tmpSolverContactConstraintPool, contacts, _capacities[1]);
    ReserveAtLeast(m_tmpSolverContactFrictionConstraintPool, contacts, _capacities[2]);
    ReserveAtLeast(m_orderTmpConstraintPool, contacts, _capacities[3]);
    ReserveAtLeast(m_orderFrictionConstraintPool, contacts, _capacities[4]);
  }

  void KeepHeadroom() {
    Grow(m_tmpSolverBodyPool, _capacities[0]);
    Grow(m_tmpSolverContactConstraintPool, _capacities[1]);
    Grow(m_tmpSolverContactFrictionConstraintPool, _capacities[2]);
    Grow(m_orderTmpConstraintPool, _capacities[3]);
    Grow(m_orderFrictionConstraintPool, _capacities[4]);
  }

 private:
  btScalar SolveContactsAndFriction() {
    btScalar residual = 0;
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
      const btSolverConstraint& contact = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]];
      const btScalar change = resolveSingleConstraintRowLowerLimit(
          m_tmpSolverBodyPool[contact.m_solverBodyIdA], m_tmpSolverBodyPool[contact.m_solverBodyIdB], contact);
      residual = std::max(residual, change * change);
    }
    for (int i = 0; i < m_tmpSolverContactFrictionConstraintPool.size(); ++i) {
      btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[i]];
      const btScalar pushed = m_tmpSolverContactConstraintPool[friction.m_frictionIndex].m_appliedImpulse;
      if (friction.m_friction == 0 || !(pushed > 0)) continue;
      friction.m_lowerLimit = -(friction.m_friction * pushed);
      friction.m_upperLimit = friction.m_friction * pushed;
      const btScalar change = resolveSingleConstraintRowGeneric(
          m_tmpSolverBodyPool[friction.m_solverBodyIdA], m_tmpSolverBodyPool[friction.m_solverBodyIdB], friction);
      residual = std::max(residual, change * change);
    }
    return residual;
  }

  static bool Frictionless(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& point = manifold.getContactPoint(i);
      if (point.m_combinedFriction != 0 || point.m_combinedRollingFriction != 0 ||
          point.m_combinedSpinningFriction != 0) {
        return false;
      }
    }
    return true;
  }

  // Bullet's convertContact up to its friction rows.
  void ConvertFrictionless(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    const int bodyA = getOrInitSolverBody(*objectA, info.m_timeStep);
    const int bodyB = getOrInitSolverBody(*objectB, info.m_timeStep);
    if (m_tmpSolverBodyPool[bodyA].m_invMass.fuzzyZero() && m_tmpSolverBodyPool[bodyB].m_invMass.fuzzyZero()) return;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      btManifoldPoint& point = manifold.getContactPoint(i);
      if (!(point.getDistance() <= manifold.getContactProcessingThreshold())) continue;
      const int index = m_tmpSolverContactConstraintPool.size();
      btSolverConstraint& row = m_tmpSolverContactConstraintPool.expandNonInitializing();
      row.m_solverBodyIdA = bodyA;
      row.m_solverBodyIdB = bodyB;
      row.m_originalContactPoint = &point;
      const btVector3 armA = point.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
      const btVector3 armB = point.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
      btScalar relaxation;
      setupContactConstraint(row, bodyA, bodyB, point, info, relaxation, armA, armB);
      if (_noFriction < 0) _noFriction = AddNoFrictionRow(index, bodyA, bodyB);
      row.m_frictionIndex = _noFriction;
      point.m_appliedImpulseLateral1 = 0;
    }
  }

  int AddNoFrictionRow(int contact, int bodyA, int bodyB) {
    const int index = m_tmpSolverContactFrictionConstraintPool.size();
    btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    for (btVector3* axis : {&row.m_relpos1CrossNormal, &row.m_contactNormal1, &row.m_relpos2CrossNormal,
                            &row.m_contactNormal2, &row.m_angularComponentA, &row.m_angularComponentB}) {
      axis->setZero();
    }
    row.m_appliedPushImpulse = 0;
    row.m_appliedImpulse = 0;
    row.m_friction = 0;
    row.m_jacDiagABInv = 0;
    row.m_rhs = 0;
    row.m_cfm = 0;
    row.m_lowerLimit = 0;
    row.m_upperLimit = 0;
    row.m_rhsPenetration = 0;
    row.m_originalContactPoint = nullptr;
    row.m_overrideNumSolverIterations = 0;
    // Friction rows name their contact row, whose push sets their limits; here it is never used.
    row.m_frictionIndex = contact;
    row.m_solverBodyIdA = bodyA;
    row.m_solverBodyIdB = bodyB;
    return index;
  }

  template <class List>
  static void ReserveAtLeast(List& list, int size, int& known) {
    if (list.capacity() >= size) return;
    // Doubling: bodies join one at a time.
    list.reserve(std::max(size, list.capacity() * 2));
    known = list.capacity();
  }

  template <class List>
  static void Grow(List& list, int& known) {
    if (list.capacity() <= known) return;
    list.reserve(list.capacity() + list.capacity() / 2);
    known = list.capacity();
  }

  int _capacities[5] = {};
  int _noFriction = -1;  // this step's shared row for contacts without friction, once made
};

// A body that does not turn (a fighter: its rotation is frozen) moves by its velocity alone, so
// its next place is its origin moved along the velocity with the rotation kept as it is. Bullet
// rebuilds the rotation through a quaternion for every body, and bounds every moving body twice
// (where it is and where it is going); for a body that keeps its rotation the second bounds are
// the first moved along, and nothing else is asked of the shape. Turning bodies, swept bodies and
// any setting this world does not use take Bullet's own path.
class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The contacts a step solves, listed afresh each step: room for a big fight from the start.
    _touching.reserve(PhysicsWorld::ReservedPairs);
  }

 protected:
  // Bullet looks for swept contacts by predicting every body's next place, though only a body
  // fast enough for its sweep threshold gets any; in a crowd that walks, none is. The prediction
  // is the velocity times the step, so the fast ones are picked out from it directly.
  void createPredictiveContacts(btScalar timeStep) override {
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

  // Bullet's own release empties the list of swept contacts by freeing its storage, so every
  // step with a fast body would make it anew; here the manifolds go back the same way and the
  // storage stays.
  void ReleaseSweptContacts() {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
  }

  // The step's lists of bodies, and the swept contacts (one per fast body at most), hold at most
  // every moving body: room for all of them is made once in the first step after bodies were
  // added, not bit by bit while a step fills the lists.
  void KeepRoomForBodies() {
    const int bodies = m_nonStaticRigidBodies.size();
    if (_fast.capacity() < bodies) _fast.reserve(bodies);
    if (_awake.capacity() < bodies) _awake.reserve(bodies);
    if (m_predictiveManifolds.capacity() < bodies) m_predictiveManifolds.reserve(bodies);
  }

  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      body->applyDamping(timeStep);
      if (Turns(*body)) {
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
      } else {
        btTransform& next = body->getInterpolationWorldTransform();
        next.setBasis(body->getWorldTransform().getBasis());
        next.setOrigin(body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
      }
    }
  }

  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution) {
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    _fast.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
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

  // Bodies in this world never sleep (game code sets velocities directly, so every body is kept
  // awake), and without joints Bullet's islands only split the solver's work into groups: the
  // step is solved as one group, every awake body with every contact that responds, which is
  // what Bullet does for a single island. Joints bring Bullet's own island path back.
  void calculateSimulationIslands() override {
    if (m_constraints.size() != 0) btDiscreteDynamicsWorld::calculateSimulationIslands();
  }

  void solveConstraints(btContactSolverInfo& info) override {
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
      if ((a->isActive() || b->isActive()) && m_dispatcher1->needsResponse(a, b)) _touching.push_back(manifold);
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    if (_awake.size() > 0) {
      m_constraintSolver->solveGroup(&_awake[0], _awake.size(), _touching.size() > 0 ? &_touching[0] : nullptr,
                                     _touching.size(), nullptr, 0, info, m_debugDrawer, m_dispatcher1);
    }
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

  // Nothing here has a motion state or is a kinematic Bullet body (pieces that follow a body
  // are plain collision objects placed by the world), so Bullet's passes for them do nothing.
  void synchronizeMotionStates() override {}
  void saveKinematicState(btScalar) override {}

  void updateAabbs() override {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
      const btTransform& now = object->getWorldTransform();
      const btTransform& next = object->getInterpolationWorldTransform();
      const bool swept = getDispatchInfo().m_useContinuous && object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                         !object->isStaticOrKinematicObject();
      if (!swept || !(now.getBasis() == next.getBasis())) {
        updateSingleAabb(object);
        continue;
      }
      btVector3 low, high;
      object->getCollisionShape()->getAabb(now, low, high);
      btVector3 lowMove = next.getOrigin() - now.getOrigin();
      btVector3 highMove = lowMove;
      lowMove.setMin(btVector3(0, 0, 0));
      highMove.setMax(btVector3(0, 0, 0));
      low += lowMove - threshold;
      high += highMove + threshold;
      // Bullet's own path reports a body whose bounds blew up and takes it out of the step.
      if (!((high - low).length2() < btScalar(1e12))) {
        updateSingleAabb(object);
        continue;
      }
      m_broadphasePairCache->setAabb(object->getBroadphaseHandle(), low, high, m_dispatcher1);
    }
  }

 private:
  static bool Turns(const btRigidBody& body) { return !body.getAngularVelocity().isZero(); }

  bool NeedsSweep(const btRigidBody& body, btScalar timeStep) const {
    const btScalar threshold = body.getCcdSquareMotionThreshold();
    return getDispatchInfo().m_useContinuous && threshold != 0 &&
           threshold < (body.getLinearVelocity() * timeStep).length2();
  }

  btAlignedObjectArray<btRigidBody*> _fast;
  btAlignedObjectArray<btCollisionObject*> _awake;
  btAlignedObjectArray<btPersistentManifold*> _touching;
};

bool ScaleChanged(Vector3 a, Vector3 b) {
  // Written-back rotations change the axis lengths by rounding; only a real change counts.
  const Vector3 difference = glm::abs(a - b);
  return std::max({difference.x, difference.y, difference.z}) > 1e-5f * std::max({1.0f, b.x, b.y, b.z});
}

template <class T>
void SwapRemove(std::vector<T*>& list, std::size_t slot, std::size_t T::*slotOf) {
  T* last = list.back();
  list[slot] = last;
  last->*slotOf = slot;
  list.pop_back();
}

// The hit a finished ray walk found, if any; `reach` is the ray's length.
std::optional<RaycastHit> HitOf(const RayCallback& callback, float reach) {
  if (!callback.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.Point = FromBullet(callback.m_hitPointWorld);
  const btVector3 normal = callback.m_hitNormalWorld;
  hit.Normal = normal.length2() > 0 ? FromBullet(normal.normalized()) : Vector3(0.0f);
  hit.Distance = callback.m_closestHitFraction * reach;
  hit.HitCollider = static_cast<Collider*>(callback.m_collisionObject->getUserPointer());
  return hit;
}

}  // namespace

struct PhysicsWorld::Bullet {
  explicit Bullet(int workerThreads)
      : ownedDispatcher(MakeDispatcher(workerThreads)),
        dispatcher(*ownedDispatcher),
        ownedWorld(MakeWorld(workerThreads)),
        world(*ownedWorld) {
    capsuleBoxSwapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleBoxSwapped);
  }

  std::unique_ptr<btCollisionDispatcher> MakeDispatcher(int workerThreads) {
    if (workerThreads <= 0) return std::make_unique<RoomyDispatcher<btCollisionDispatcher>>(&configuration, ReservedPairs);
    // The threaded parts size themselves by the scheduler: it must be in place first.
    UseWorkerThreads(workerThreads);
    return std::make_unique<RoomyDispatcher<btCollisionDispatcherMt>>(&configuration, ReservedPairs);
  }

  std::unique_ptr<btDiscreteDynamicsWorld> MakeWorld(int workerThreads) {
    if (workerThreads <= 0) {
      return std::make_unique<SteppedWorld>(&dispatcher, &broadphase, &solver, &configuration);
    }
    solverPool = std::make_unique<btConstraintSolverPoolMt>(workerThreads);
    // A packed crowd is one big island: it gets the solver that splits its work too.
    solverMt = std::make_unique<btSequentialImpulseConstraintSolverMt>();
    return std::make_unique<btDiscreteDynamicsWorldMt>(&dispatcher, &broadphase, solverPool.get(), solverMt.get(),
                                                       &configuration);
  }

  // Bullet's task scheduler is process-wide: made once, resized for the newest threaded world.
  static void UseWorkerThreads(int workerThreads) {
    static btITaskScheduler* scheduler = [] {
      btITaskScheduler* made = btCreateDefaultTaskScheduler();
      return made != nullptr ? made : btGetSequentialTaskScheduler();
    }();
    scheduler->setNumThreads(std::min(workerThreads, scheduler->getMaxNumThreads()));
    btSetTaskScheduler(scheduler);
  }

  // Declared first so they outlive the dispatcher that points at them.
  CapsuleBoxCollisionAlgorithm::CreateFunc capsuleBox;
  CapsuleBoxCollisionAlgorithm::CreateFunc capsuleBoxSwapped;
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  std::unique_ptr<btCollisionDispatcher> ownedDispatcher;
  btCollisionDispatcher& dispatcher;
  btDbvtBroadphase broadphase;
  Solver solver;
  std::unique_ptr<btConstraintSolverPoolMt> solverPool;
  std::unique_ptr<btSequentialImpulseConstraintSolverMt> solverMt;
  std::unique_ptr<btDiscreteDynamicsWorld> ownedWorld;
  btDiscreteDynamicsWorld& world;
  PairFilter filter;
  btEmptyShape emptyShape;
};

PhysicsWorld::PhysicsWorld(int workerThreads) : _bullet(std::make_unique<Bullet>(workerThreads)) {
  btDiscreteDynamicsWorld& world = _bullet->world;
  world.setGravity(btVector3(0, DefaultGravity, 0));
  // Before the filter: it reads the fighters behind real proxies.
  ReservePairs(*world.getBroadphase()->getOverlappingPairCache(), _bullet->dispatcher, ReservedPairs);
  world.getBroadphase()->getOverlappingPairCache()->setOverlapFilterCallback(&_bullet->filter);
  // Static pieces get their bounds refreshed when game code moves them, not at every step.
  world.setForceUpdateAllAabbs(false);
  // Overlaps are resolved by moving the bodies apart, never by adding velocity: fighters that
  // bump into each other separate without bouncing.
  world.getSolverInfo().m_splitImpulse = 1;
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // The push-apart pass takes away most of an overlap in one step (Bullet's default, a fifth, lets
  // a pressing crowd sink into itself until every fighter touches twice as many others, and
  // each of those contacts costs the step); it only moves bodies, so nothing bounces.
  world.getSolverInfo().m_erp2 = OverlapCorrection;
  // Upright capsules on boxes form no stacks or chains that need Bullet's ten passes; four
  // settle a packed crowd as well and cost less than half.
  world.getSolverInfo().m_numIterations = SolverIterations;
  // A moving body's bounds in the broad phase reach a tenth of its size further the way it
  // moves, so a walking crowd leaves them (and has them re-inserted and its pairs searched
  // again) less often; past that, bigger bounds bring more pairs to test than they save.
  _bullet->broadphase.m_prediction = BoundsLead;
  _current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies first: they use their colliders' shapes.
  while (!_bodies.empty()) LeaveQuietly(*_bodies.back());
  while (!_placed.empty()) LeaveQuietly(*_placed.back());
  _triggers.Clear();
  if (_current == this) _current = nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return FromBullet(_bullet->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) { _bullet->world.setGravity(ToBullet(gravity)); }

// ---- The fixed step ----

void PhysicsWorld::FixedStep(float step) {
  SyncTransforms();
  _bullet->world.stepSimulation(step, 0, step);
  _bullet->solver.KeepHeadroom();
  WriteBack();
  _triggers.Collect(_bullet->dispatcher);
  _triggers.Dispatch();
}

void PhysicsWorld::SyncTransforms() {
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    PrefetchBodies(i);
    Rigidbody* body = _bodies[i];
    const Transform& transform = body->GetGameObject().GetTransform();
    if (MovedSinceSynced(*body, transform)) PushBody(*body, transform.LocalToWorldMatrix());
  }
  // A rebuilt piece moves to the end of the list and another takes its slot, so the slot is
  // looked at again before moving on.
  for (std::size_t i = 0; i < _placed.size();) {
    Collider* collider = _placed[i];
    const Matrix4& world = collider->GetGameObject().GetTransform().LocalToWorldMatrix();
    if (world != collider->_syncedMatrix) PushPlaced(*collider, world);
    if (i < _placed.size() && _placed[i] == collider) ++i;
  }
}

void PhysicsWorld::PushBody(Rigidbody& body, const Matrix4& world) {
  if (body._collider != nullptr && ScaleChanged(ScaleOf(world), body._collider->_shapeScale)) {
    Rebuild(*body._collider);
    return;
  }
  const btTransform transform = BodyTransform(body, world);
  body._body->setWorldTransform(transform);
  body._body->setInterpolationWorldTransform(transform);
  _bullet->world.updateSingleAabb(body._body.get());
  RecordSynced(body, body.GetGameObject().GetTransform(), &world);
}

void PhysicsWorld::RecordSynced(Rigidbody& body, const Transform& transform, const Matrix4* world) {
  body._syncedParent = transform.Parent();
  body._syncedLocally = world == nullptr;
  if (world != nullptr) body._syncedMatrix = *world;
  body._syncedPosition = transform.LocalPosition();
  body._syncedRotation = transform.LocalRotation();
  body._syncedScale = transform.LocalScale();
}

bool PhysicsWorld::MovedSinceSynced(const Rigidbody& body, const Transform& transform) {
  if (transform.Parent() == nullptr && body._syncedParent == nullptr) {
    return transform.LocalPosition() != body._syncedPosition || transform.LocalRotation() != body._syncedRotation ||
           transform.LocalScale() != body._syncedScale;
  }
  // A parent moves its children without touching their local values: the world matrix tells.
  return body._syncedLocally || transform.LocalToWorldMatrix() != body._syncedMatrix;
}

void PhysicsWorld::PushPlaced(Collider& collider, const Matrix4& world) {
  if (ScaleChanged(ScaleOf(world), collider._shapeScale)) {
    Rebuild(collider);
    return;
  }
  const btTransform transform = ColliderTransform(collider, world);
  collider._placed->setWorldTransform(transform);
  collider._placed->setInterpolationWorldTransform(transform);
  _bullet->world.updateSingleAabb(collider._placed.get());
  collider._syncedMatrix = world;
  GroundChanged(collider);
}

void PhysicsWorld::PrefetchBodies(std::size_t slot) const {
  // A crowd's bodies, objects and Bullet bodies lie all over the heap, and a pass over them
  // waits on memory more than it computes: the body a few slots on is fetched while this one is
  // worked on, and what it points to a few slots before it is reached.
  constexpr std::size_t Near = 4;
  constexpr std::size_t Far = 2 * Near;
  if (slot + Far < _bodies.size()) __builtin_prefetch(_bodies[slot + Far]);
  if (slot + Near >= _bodies.size()) return;
  const Rigidbody& next = *_bodies[slot + Near];
  const char* transform = reinterpret_cast<const char*>(&next.GetGameObject().GetTransform());
  __builtin_prefetch(transform);
  __builtin_prefetch(transform + 64);
  __builtin_prefetch(transform + 128);
  if (const btRigidBody* simulated = next._body.get()) {
    __builtin_prefetch(simulated);
    __builtin_prefetch(reinterpret_cast<const char*>(simulated) + 64);
  }
  if (next._collider != nullptr) __builtin_prefetch(next._collider);
}

void PhysicsWorld::WriteBack() {
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    PrefetchBodies(i);
    Rigidbody* body = _bodies[i];
    const btTransform& simulated = body->_body->getWorldTransform();
    Transform& transform = body->GetGameObject().GetTransform();
    const Quaternion rotation = SimulatedRotation(*body);
    Vector3 position = FromBullet(simulated.getOrigin());
    if (const Collider* shape = body->_collider) position -= rotation * (shape->_center * shape->_shapeScale);
    if (body->_freezeRotation) transform.SetPosition(position);
    else transform.SetPositionAndRotation(position, rotation);
    // An object without a parent is told apart by its local values, so its world matrix is left
    // to be computed when something asks for it.
    if (transform.Parent() == nullptr) RecordSynced(*body, transform, nullptr);
    else RecordSynced(*body, transform, &transform.LocalToWorldMatrix());
  }
}

Quaternion PhysicsWorld::SimulatedRotation(const Rigidbody& body) const {
  // Right after a step a frozen body has the rotation its object had when the step began (game
  // code turns the object, the step pushes that in, and nothing in the step turns it): the
  // transform holds it already, without reading it back out of Bullet's matrix.
  const Transform& transform = body.GetGameObject().GetTransform();
  if (body._freezeRotation) return transform.Parent() == nullptr ? transform.LocalRotation() : transform.Rotation();
  return FromBullet(body._body->getWorldTransform().getRotation());
}

// ---- Ray casts ----

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerQuery triggers) const {
  const float length = glm::length(direction);
  if (!(maxDistance > 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  const float reach = std::min(maxDistance, MaxRayDistance);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * (reach / length));
  RayCallback callback(from, to, layerMask, triggers);
  RayWalk walk(from, to, callback, _directBoxRays);
  _bullet->world.getBroadphase()->rayTest(from, to, walk);
  return HitOf(callback, reach);
}

std::optional<RaycastHit> PhysicsWorld::GroundBelow(Vector3 origin, float maxDistance, std::uint32_t layerMask) const {
  if (!(maxDistance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
    return std::nullopt;
  }
  // The ray Raycast would cast straight down, end point worked out the same way.
  const float reach = std::min(maxDistance, MaxRayDistance);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + Vector3(0.0f, -1.0f, 0.0f) * reach);
  if (_ground.Stale()) RebuildGround();
  RayCallback callback(from, to, layerMask, TriggerQuery::Ignore);
  RayWalk walk(from, to, callback, _directBoxRays);
  // Each piece is tried as Bullet's broad phase would hand it to the walk; the closest hit stays.
  const auto tryEach = [&walk](std::span<const btCollisionObject* const> pieces) {
    for (const btCollisionObject* piece : pieces) {
      const btBroadphaseProxy& proxy = *piece->getBroadphaseHandle();
      if (walk.MeetsLeaf(proxy) && !walk.process(&proxy)) return false;
    }
    return true;
  };
  if (tryEach(_ground.Wide())) tryEach(_ground.At(origin.x, origin.z));
  return HitOf(callback, reach);
}

void PhysicsWorld::GroundChanged(const Collider& collider) {
  if (collider._placed && collider._placed->getUserIndex() == StaticPiece) _ground.MarkStale();
}

void PhysicsWorld::RebuildGround() const {
  _staticPieces.clear();
  for (const Collider* collider : _placed) {
    if (collider->_placed->getUserIndex() == StaticPiece) _staticPieces.push_back(collider->_placed.get());
  }
  _ground.Build(_staticPieces);
}

// ---- Bodies ----

void PhysicsWorld::Join(Rigidbody& body) {
  if (body._world != nullptr) return;
  body._world = this;
  body._slot = _bodies.size();
  _bodies.push_back(&body);
  Collider* shape = ChooseShape(body);
  if (shape != nullptr) Unplace(*shape);
  AttachShape(body, shape);
  ReplaceFollowers(body, true);
}

void PhysicsWorld::Leave(Rigidbody& body) {
  if (body._world != this) return;
  // Its shape becomes a static piece of its own, and the object's other pieces stop moving.
  LeaveQuietly(body);
  ReplaceFollowers(body, false);
  // A pooled fighter comes back at rest, not with the fall it had when it was put away.
  body._velocity = Vector3(0.0f);
}

void PhysicsWorld::LeaveQuietly(Rigidbody& body) {
  if (body._world != this) return;
  RemoveBody(body);
  Collider* shape = body._collider;
  body._collider = nullptr;
  SwapRemove(_bodies, body._slot, &Rigidbody::_slot);
  body._world = nullptr;
  if (shape != nullptr) {
    shape->_body = nullptr;
    if (StaysJoined(*shape)) Place(*shape, false);
  }
}

void PhysicsWorld::Rebuild(Rigidbody& body) {
  if (body._world != this) return;
  RemoveBody(body);
  AddBody(body);
}

void PhysicsWorld::Teleport(Rigidbody& body) { PushBody(body, body.GetGameObject().GetTransform().LocalToWorldMatrix()); }

Vector3 PhysicsWorld::PivotPosition(const Rigidbody& body) const {
  const btTransform& simulated = body._body->getWorldTransform();
  Vector3 position = FromBullet(simulated.getOrigin());
  if (const Collider* shape = body._collider) {
    position -= FromBullet(simulated.getRotation()) * (shape->_center * shape->_shapeScale);
  }
  return position;
}

void PhysicsWorld::AttachShape(Rigidbody& body, Collider* collider) {
  body._collider = collider;
  if (collider != nullptr) collider->_body = &body;
  AddBody(body);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  const Matrix4& world = body.GetGameObject().GetTransform().LocalToWorldMatrix();
  const Collider* collider = body._collider;
  btCollisionShape* shape = collider ? collider->_shape.get() : &_bullet->emptyShape;
  btVector3 inertia(0, 0, 0);
  if (collider != nullptr && !body._freezeRotation) shape->calculateLocalInertia(body._mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, shape, inertia);
  info.m_startWorldTransform = BodyTransform(body, world);
  info.m_friction = collider ? collider->_friction : 0.0f;
  info.m_restitution = 0.0f;
  info.m_angularDamping = 0.05f;
  body._body = std::make_unique<btRigidBody>(info);
  btRigidBody& simulated = *body._body;
  simulated.setUserPointer(body._collider);
  simulated.setUserIndex(MovingPiece);
  // Game code sets velocities directly every frame; a sleeping body would ignore them.
  simulated.forceActivationState(DISABLE_DEACTIVATION);
  if (body._freezeRotation) {
    simulated.setAngularFactor(0);
    // A body that cannot turn has no spin to keep; the solver would compute it for every body.
    simulated.setFlags(simulated.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  if (collider != nullptr && collider->_isTrigger) {
    simulated.setCollisionFlags(simulated.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  if (!body._useGravity) simulated.setFlags(simulated.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  simulated.setLinearVelocity(ToBullet(body._velocity));
  if (collider != nullptr) {
    // A body that moves more than half its thickness in one step is swept, so a dash cannot
    // pass through a wall.
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const btScalar halfThickness = extent[extent.minAxis()] * 0.5f;
    simulated.setCcdMotionThreshold(halfThickness);
    simulated.setCcdSweptSphereRadius(halfThickness * 0.9f);
  }
  _bullet->world.addRigidBody(&simulated);
  _bullet->solver.KeepRoomFor(static_cast<int>(_bodies.size()));
  RecordSynced(body, body.GetGameObject().GetTransform(), &world);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (!body._body) return;
  body._velocity = FromBullet(body._body->getLinearVelocity());
  _bullet->world.removeRigidBody(body._body.get());
  body._body.reset();
}

Collider* PhysicsWorld::ChooseShape(const Rigidbody& body) const {
  Collider* trigger = nullptr;
  for (const auto& component : body.GetGameObject().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider == nullptr || collider->_world != this || !StaysJoined(*collider)) continue;
    if (!collider->_isTrigger) return collider;
    if (trigger == nullptr) trigger = collider;
  }
  return trigger;
}

Rigidbody* PhysicsWorld::JoinedBodyOf(const Collider& collider) const {
  Rigidbody* body = collider.GetGameObject().GetComponent<Rigidbody>();
  return body != nullptr && body->_world == this ? body : nullptr;
}

btTransform PhysicsWorld::BodyTransform(const Rigidbody& body, const Matrix4& world) const {
  if (body._collider != nullptr) return ColliderTransform(*body._collider, world);
  return btTransform(ToBullet(body.GetGameObject().GetTransform().Rotation()), ToBullet(Vector3(world[3])));
}

// ---- Colliders ----

void PhysicsWorld::Join(Collider& collider) {
  if (collider._world != nullptr) return;
  JoinAs(collider, _nextSerial++);
}

void PhysicsWorld::JoinAs(Collider& collider, std::uint64_t serial) {
  collider._serial = serial;
  collider._world = this;
  ++_colliderCount;
  MakeShape(collider, collider.GetGameObject().GetTransform().LocalToWorldMatrix());
  Rigidbody* body = JoinedBodyOf(collider);
  const bool better = body != nullptr && (body->_collider == nullptr || (body->_collider->_isTrigger && !collider._isTrigger));
  if (!better) {
    Place(collider, body != nullptr);
    return;
  }
  Collider* previous = body->_collider;
  RemoveBody(*body);
  if (previous != nullptr) previous->_body = nullptr;
  AttachShape(*body, &collider);
  if (previous != nullptr) Place(*previous, true);
}

void PhysicsWorld::Leave(Collider& collider) {
  if (collider._world != this) return;
  _triggers.Forget(collider);
  DetachCollider(collider);
}

void PhysicsWorld::LeaveQuietly(Collider& collider) {
  if (collider._world != this) return;
  _triggers.Forget(collider);
  if (Rigidbody* body = collider._body) {
    RemoveBody(*body);
    collider._body = nullptr;
    AttachShape(*body, nullptr);
  } else {
    Unplace(collider);
  }
  ForgetCollider(collider);
}

void PhysicsWorld::Rebuild(Collider& collider) {
  if (collider._world != this) return;
  // Same serial: the collider is still the same member of its trigger overlaps.
  const std::uint64_t serial = collider._serial;
  DetachCollider(collider);
  JoinAs(collider, serial);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
  if (Rigidbody* body = collider._body) {
    RemoveBody(*body);
    collider._body = nullptr;
    body->_collider = nullptr;
    collider._world = nullptr;  // so the body picks another shape
    Collider* next = ChooseShape(*body);
    if (next != nullptr) Unplace(*next);
    // A body that leaves in the same sync is not rebuilt around another shape on its way out.
    if (StaysJoined(*body)) AttachShape(*body, next);
  } else {
    Unplace(collider);
  }
  ForgetCollider(collider);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  collider._placed.reset();
  collider._shape.reset();
  collider._world = nullptr;
  --_colliderCount;
}

void PhysicsWorld::MakeShape(Collider& collider, const Matrix4& world) {
  collider._shapeScale = ScaleOf(world);
  collider._shape = collider.MakeShape(collider._shapeScale);
}

btTransform PhysicsWorld::ColliderTransform(const Collider& collider, const Matrix4& world) const {
  const Quaternion rotation = collider.GetGameObject().GetTransform().Rotation();
  const Vector3 position = Vector3(world[3]) + rotation * (collider._center * collider._shapeScale);
  return btTransform(ToBullet(rotation), ToBullet(position));
}

bool PhysicsWorld::StaysJoined(const Component& component) {
  // An object put away (a fallen fighter back to its pool) turns its flags off before any
  // component hears of it: its body and colliders all leave in the same sync, so rebuilding one
  // around another on the way out would only make Bullet allocate what is freed a moment later.
  return component.GetGameObject().IsLive() && component.Enabled() && !component.IsDestroying();
}

void PhysicsWorld::Place(Collider& collider, bool moving) {
  if (!collider._placed) collider._placed = std::make_unique<btCollisionObject>();
  btCollisionObject& piece = *collider._placed;
  const Matrix4& world = collider.GetGameObject().GetTransform().LocalToWorldMatrix();
  piece.setCollisionShape(collider._shape.get());
  piece.setWorldTransform(ColliderTransform(collider, world));
  piece.setInterpolationWorldTransform(piece.getWorldTransform());
  piece.setUserPointer(&collider);
  piece.setUserIndex(moving ? MovingPiece : StaticPiece);
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  piece.setCollisionFlags(flags);
  piece.setFriction(collider._friction);
  piece.setRestitution(0.0f);
  // Pieces that move with a body have their bounds refreshed every step; static ones when moved.
  piece.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const int group = moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
  _bullet->world.addCollisionObject(&piece, group, btBroadphaseProxy::AllFilter);
  collider._placedSlot = _placed.size();
  _placed.push_back(&collider);
  collider._syncedMatrix = world;
  GroundChanged(collider);
}

void PhysicsWorld::Unplace(Collider& collider) {
  if (!collider._placed || collider._placed->getBroadphaseHandle() == nullptr) return;
  GroundChanged(collider);
  _bullet->world.removeCollisionObject(collider._placed.get());
  SwapRemove(_placed, collider._placedSlot, &Collider::_placedSlot);
}

void PhysicsWorld::ReplaceFollowers(const Rigidbody& body, bool moving) {
  for (const auto& component : body.GetGameObject().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider == nullptr || collider->_world != this || collider->_body != nullptr) continue;
    if (!collider->_placed || collider->_placed->getBroadphaseHandle() == nullptr) continue;
    Unplace(*collider);
    if (StaysJoined(*collider)) Place(*collider, moving);
  }
}

}  // namespace engine::physics
