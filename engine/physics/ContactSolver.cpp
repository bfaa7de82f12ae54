/*
 * Builds and solves the contact rows of a physics step on Bullet's own pools, with a cheaper path
 * where friction is absent. Within a step, convertContacts turns manifolds into rows, then
 * solveSingleIteration sweeps those rows once per call, so what conversion writes into a row (body
 * ids, friction index) is what the sweeps index by. KeepRoomFor and KeepHeadroom resize the same
 * pools outside that work, sharing _capacities to tell their own reservations from growth Bullet
 * made.
 */
#include "engine/physics/ContactSolver.h"

#include <algorithm>

namespace engine::physics {

namespace {

// Recording the new capacity in `known` keeps Grow from mistaking this reservation for growth
// during a step and enlarging the list again. With capacity 100, a request for 120 reserves 200.
template <class List>
void ReserveAtLeast(List& list, int size, int& known) {
  if (list.capacity() >= size) return;
  // Doubling: bodies join one at a time.
  list.reserve(std::max(size, list.capacity() * 2));
  known = list.capacity();
}

// A capacity above `known` means the list had to grow since the last call. For example, known 100
// and capacity 120 reserves 180, and 180 becomes the new mark.
template <class List>
void Grow(List& list, int& known) {
  if (list.capacity() <= known) return;
  list.reserve(list.capacity() + list.capacity() / 2);
  known = list.capacity();
}

}  // namespace

btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  // Joints can appear as constraints or as rows already in the pools, so both are checked.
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

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
  // The index points into the previous step's friction pool; kept, it would name an unrelated row.
  _noFriction = -1;
  // Bullet's other layouts expect friction rows side by side with their contacts.
  const bool ownLayout =
      (info.m_solverMode & (SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
  for (int i = 0; i < count; ++i) {
    if (ownLayout && Frictionless(*manifolds[i])) ConvertFrictionless(*manifolds[i], info);
    else convertContact(manifolds[i], info);
  }
}

// The extra body slot is for the one fixed body that Bullet's static objects share. For 20 bodies
// this asks for 21 solver bodies and 160 rows in each contact list. Each list must keep the same
// _capacities slot here and in KeepHeadroom.
void ContactSolver::KeepRoomFor(int bodies) {
  constexpr int ContactsPerBody = 8;
  const int contacts = bodies * ContactsPerBody;
  ReserveAtLeast(m_tmpSolverBodyPool, bodies + 1, _capacities[0]);
  ReserveAtLeast(m_tmpSolverContactConstraintPool, contacts, _capacities[1]);
  ReserveAtLeast(m_tmpSolverContactFrictionConstraintPool, contacts, _capacities[2]);
  ReserveAtLeast(m_orderTmpConstraintPool, contacts, _capacities[3]);
  ReserveAtLeast(m_orderFrictionConstraintPool, contacts, _capacities[4]);
}

void ContactSolver::KeepHeadroom() {
  Grow(m_tmpSolverBodyPool, _capacities[0]);
  Grow(m_tmpSolverContactConstraintPool, _capacities[1]);
  Grow(m_tmpSolverContactFrictionConstraintPool, _capacities[2]);
  Grow(m_orderTmpConstraintPool, _capacities[3]);
  Grow(m_orderFrictionConstraintPool, _capacities[4]);
}

// Normal rows go first because each friction limit comes from the push its contact has accumulated
// so far. The result is the largest squared change, which Bullet compares with its threshold for
// stopping early.
btScalar ContactSolver::SolveContactsAndFriction() {
  btScalar residual = 0;
  for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
    const btSolverConstraint& contact = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]];
    const btScalar change = resolveSingleConstraintRowLowerLimit(
        m_tmpSolverBodyPool[contact.m_solverBodyIdA], m_tmpSolverBodyPool[contact.m_solverBodyIdB], contact);
    residual = std::max(residual, change * change);
  }
  for (int i = 0; i < m_tmpSolverContactFrictionConstraintPool.size(); ++i) {
    btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[i]];
    // Read before the zero-friction test, so even the shared row must name a valid contact row.
    const btScalar pushed = m_tmpSolverContactConstraintPool[friction.m_frictionIndex].m_appliedImpulse;
    if (friction.m_friction == 0 || !(pushed > 0)) continue;
    // Coulomb's limit: friction 0.5 under a push of 4 allows -2 to 2.
    friction.m_lowerLimit = -(friction.m_friction * pushed);
    friction.m_upperLimit = friction.m_friction * pushed;
    const btScalar change = resolveSingleConstraintRowGeneric(
        m_tmpSolverBodyPool[friction.m_solverBodyIdA], m_tmpSolverBodyPool[friction.m_solverBodyIdB], friction);
    residual = std::max(residual, change * change);
  }
  return residual;
}

// One point with friction of any kind sends the whole manifold to Bullet. An empty manifold counts
// as frictionless and yields no rows.
bool ContactSolver::Frictionless(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    if (point.m_combinedFriction != 0 || point.m_combinedRollingFriction != 0 ||
        point.m_combinedSpinningFriction != 0) {
      return false;
    }
  }
  return true;
}

void ContactSolver::ConvertFrictionless(btPersistentManifold& manifold, const btContactSolverInfo& info) {
  auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
  auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
  const int bodyA = getOrInitSolverBody(*objectA, info.m_timeStep);
  const int bodyB = getOrInitSolverBody(*objectB, info.m_timeStep);
  // Neither side can be moved by an impulse, so a row would have no effect.
  if (m_tmpSolverBodyPool[bodyA].m_invMass.fuzzyZero() && m_tmpSolverBodyPool[bodyB].m_invMass.fuzzyZero()) return;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    btManifoldPoint& point = manifold.getContactPoint(i);
    if (!(point.getDistance() <= manifold.getContactProcessingThreshold())) continue;
    const int index = m_tmpSolverContactConstraintPool.size();
    // This reference stays valid below because AddNoFrictionRow expands the friction pool, not
    // this one.
    btSolverConstraint& row = m_tmpSolverContactConstraintPool.expandNonInitializing();
    row.m_solverBodyIdA = bodyA;
    row.m_solverBodyIdB = bodyB;
    row.m_originalContactPoint = &point;
    const btVector3 armA = point.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
    const btVector3 armB = point.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
    btScalar relaxation;
    setupContactConstraint(row, bodyA, bodyB, point, info, relaxation, armA, armB);
    // Made on first need: 40 frictionless contacts give 40 contact rows and one friction row.
    if (_noFriction < 0) _noFriction = AddNoFrictionRow(index, bodyA, bodyB);
    row.m_frictionIndex = _noFriction;
    // Clears a sideways impulse the point may still hold from a step when it had friction.
    point.m_appliedImpulseLateral1 = 0;
  }
}

int ContactSolver::AddNoFrictionRow(int contact, int bodyA, int bodyB) {
  const int index = m_tmpSolverContactFrictionConstraintPool.size();
  // The new row's memory is not initialized, so the fields are set explicitly; leftovers from an
  // earlier step could otherwise act as an impulse.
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
  // Solver passes look bodies up by these ids, so they must be real entries even though the row
  // moves nothing.
  row.m_solverBodyIdA = bodyA;
  row.m_solverBodyIdB = bodyB;
  return index;
}

}  // namespace engine::physics
