#include "engine/physics/CapsuleBoxCollisionAlgorithm.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace engine::physics {

namespace {

// Steps of the golden-section search along the capsule's axis: the interval shrinks to
// 0.618^20, well under a millimetre on a fighter.
constexpr int SearchSteps = 20;

// Signed distance from a point to a box centred at the origin: negative inside.
btScalar SignedDistance(const btVector3& point, const btVector3& half) {
  const btVector3 outside(std::max(std::abs(point.x()) - half.x(), btScalar(0)),
                          std::max(std::abs(point.y()) - half.y(), btScalar(0)),
                          std::max(std::abs(point.z()) - half.z(), btScalar(0)));
  const btScalar inside = std::min(
      btScalar(0), std::max({std::abs(point.x()) - half.x(), std::abs(point.y()) - half.y(),
                             std::abs(point.z()) - half.z()}));
  return outside.length() + inside;
}

// Which side of the box a coordinate lies on: -1 below, 0 within its extent, +1 above.
int SideOf(btScalar coordinate, btScalar half) { return coordinate > half ? 1 : (coordinate < -half ? -1 : 0); }

// Both ends outside the box in the same face, edge or corner region (a fighter over the ground
// or beside a wall): the whole segment stays in that convex region, where the distance is the
// length of an affine vector (the coordinates past the box), so the nearest point has a closed
// form. False when the ends lie in different regions or inside the box.
bool NearestInOneRegion(const btVector3& from, const btVector3& to, const btVector3& half, btVector3& nearest) {
  btVector3 gapFrom(0, 0, 0);
  btVector3 gapTo(0, 0, 0);
  bool outside = false;
  for (int i = 0; i < 3; ++i) {
    const int side = SideOf(from[i], half[i]);
    if (side != SideOf(to[i], half[i])) return false;
    if (side == 0) continue;
    outside = true;
    gapFrom[i] = from[i] - btScalar(side) * half[i];
    gapTo[i] = to[i] - btScalar(side) * half[i];
  }
  if (!outside) return false;
  const btVector3 run = gapTo - gapFrom;
  const btScalar length2 = run.length2();
  // Level with the box (a lying capsule on the ground): every point is as near; take the first end.
  const btScalar t = length2 > SIMD_EPSILON ? std::clamp(-gapFrom.dot(run) / length2, btScalar(0), btScalar(1)) : 0;
  nearest = from.lerp(to, t);
  return true;
}

// The point of segment [from, to] with the smallest signed distance to the box.
btVector3 NearestOnSegment(const btVector3& from, const btVector3& to, const btVector3& half) {
  if (btVector3 nearest; NearestInOneRegion(from, to, half, nearest)) return nearest;
  constexpr btScalar Ratio = btScalar(0.6180339887);
  btScalar low = 0;
  btScalar high = 1;
  btScalar left = high - Ratio * (high - low);
  btScalar right = low + Ratio * (high - low);
  btScalar leftDistance = SignedDistance(from.lerp(to, left), half);
  btScalar rightDistance = SignedDistance(from.lerp(to, right), half);
  for (int step = 0; step < SearchSteps; ++step) {
    if (leftDistance <= rightDistance) {
      high = right;
      right = left;
      rightDistance = leftDistance;
      left = high - Ratio * (high - low);
      leftDistance = SignedDistance(from.lerp(to, left), half);
    } else {
      low = left;
      left = right;
      leftDistance = rightDistance;
      right = low + Ratio * (high - low);
      rightDistance = SignedDistance(from.lerp(to, right), half);
    }
  }
  // The ends are candidates too: a convex minimum may sit exactly on one.
  btVector3 best = from.lerp(to, (low + high) / 2);
  btScalar bestDistance = SignedDistance(best, half);
  for (const btVector3& end : {from, to}) {
    const btScalar distance = SignedDistance(end, half);
    if (distance < bestDistance) {
      best = end;
      bestDistance = distance;
    }
  }
  return best;
}

// The box surface point nearest to `point` and the outward normal there (box local).
void SurfacePoint(const btVector3& point, const btVector3& half, btVector3& surface, btVector3& normal) {
  const btVector3 clamped(std::clamp(point.x(), -half.x(), half.x()), std::clamp(point.y(), -half.y(), half.y()),
                          std::clamp(point.z(), -half.z(), half.z()));
  const btVector3 away = point - clamped;
  if (away.length2() > SIMD_EPSILON * SIMD_EPSILON) {
    surface = clamped;
    normal = away.normalized();
    return;
  }
  // Inside: leave through the nearest face.
  int axis = 0;
  btScalar room = half[0] - std::abs(point[0]);
  for (int i = 1; i < 3; ++i) {
    const btScalar faceRoom = half[i] - std::abs(point[i]);
    if (faceRoom < room) {
      room = faceRoom;
      axis = i;
    }
  }
  const btScalar side = point[axis] < 0 ? btScalar(-1) : btScalar(1);
  surface = point;
  surface[axis] = side * half[axis];
  normal = btVector3(0, 0, 0);
  normal[axis] = side;
}

}  // namespace

CapsuleBoxCollisionAlgorithm::CapsuleBoxCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                           const btCollisionObjectWrapper* body0,
                                                           const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), _swapped(swapped) {
  const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
  const btCollisionObjectWrapper* box = swapped ? body0 : body1;
  if (m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
    _manifold = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
    _ownManifold = true;
  }
}

CapsuleBoxCollisionAlgorithm::~CapsuleBoxCollisionAlgorithm() {
  if (_ownManifold && _manifold != nullptr) m_dispatcher->releaseManifold(_manifold);
}

void CapsuleBoxCollisionAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (_manifold != nullptr && _ownManifold) manifolds.push_back(_manifold);
}

void CapsuleBoxCollisionAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                    const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                                    btManifoldResult* result) {
  if (_manifold == nullptr) return;
  const btCollisionObjectWrapper* capsuleObject = _swapped ? body1 : body0;
  const btCollisionObjectWrapper* boxObject = _swapped ? body0 : body1;
  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleObject->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxObject->getCollisionShape());
  result->setPersistentManifold(_manifold);

  const btTransform& capsuleTransform = capsuleObject->getWorldTransform();
  const btTransform& boxTransform = boxObject->getWorldTransform();
  btVector3 axis(0, 0, 0);
  axis[capsule->getUpAxis()] = capsule->getHalfHeight();
  const btVector3 from = boxTransform.invXform(capsuleTransform(axis));
  const btVector3 to = boxTransform.invXform(capsuleTransform(-axis));
  const btVector3 half = box->getHalfExtentsWithMargin();

  const btVector3 nearest = NearestOnSegment(from, to, half);
  const btScalar depth = SignedDistance(nearest, half) - capsule->getRadius();
  if (depth < _manifold->getContactBreakingThreshold()) {
    btVector3 surface, normal;
    SurfacePoint(nearest, half, surface, normal);
    result->addContactPoint(boxTransform.getBasis() * normal, boxTransform(surface), depth);
  }
  if (_ownManifold) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxCollisionAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollisionAlgorithm));
  return new (memory) CapsuleBoxCollisionAlgorithm(info, body0, body1, m_swapped);
}

}  // namespace engine::physics
