/*
 * Decides which pieces a ray may hit and turns the closest hit into a RaycastHit. While a ray is
 * walked, needsCollision is asked about a piece before it is cast against, and the inherited
 * callback keeps the closest hit reported so far. HitOf reads that state, so it belongs after the
 * last piece.
 */
#include "engine/physics/RayCallback.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

namespace {

// The point is taken into the object's own frame, so each test works around the origin along the
// shape's axes. Comparisons are strict: a ray starting exactly on a surface still sees that piece.
// Shapes of other types never count as containing the point.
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
      // Inside means nearer than the radius to the capsule's inner segment. With half height 1 and
      // radius 0.5, a point on the axis at 1.3 clamps to 1 and is 0.3 away, so it is inside.
      nearest[axis] = std::clamp(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
      return (local - nearest).length2() < capsule->getRadius() * capsule->getRadius();
    }
    default: return false;
  }
}

}  // namespace

RayCallback::RayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask, TriggerQuery triggers)
    : ClosestRayResultCallback(from, to), _layerMask(layerMask), _triggers(triggers) {
  // Bullet's default cast drifts by a centimetre on rays that travel fifty units.
  m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* collider = static_cast<const Collider*>(object->getUserPointer());
  if (collider == nullptr) return false;
  // A piece on layer 3 passes when bit 3 of the mask is set, as in mask 8.
  if (((_layerMask >> collider->GetGameObject().Layer()) & 1u) == 0) return false;
  if (_triggers == TriggerQuery::Ignore && !object->hasContactResponse()) return false;
  // A ray that starts inside a collider does not see it (a fighter's own body).
  return !ShapeContains(*object, m_rayFromWorld);
}

std::optional<RaycastHit> HitOf(const RayCallback& callback, float reach) {
  if (!callback.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.Point = FromBullet(callback.m_hitPointWorld);
  const btVector3 normal = callback.m_hitNormalWorld;
  // A zero normal is passed on as zero, since normalizing it would divide by zero.
  hit.Normal = normal.length2() > 0 ? FromBullet(normal.normalized()) : Vector3(0.0f);
  // The fraction is a share of the way from start to end: 0.25 with a reach of 8 gives 2.
  hit.Distance = callback.m_closestHitFraction * reach;
  hit.HitCollider = static_cast<Collider*>(callback.m_collisionObject->getUserPointer());
  return hit;
}

}  // namespace engine::physics
