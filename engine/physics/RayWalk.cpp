/*
 * Casts one ray against the pieces handed to it and leaves the closest hit in the caller's
 * RayCallback. For each piece, process asks the callback whether it counts, then tries the direct
 * box solution if allowed and otherwise falls back to Bullet's general cast. Both routes report
 * into the same callback, so a hit found by one limits what the other can still improve.
 */
#include "engine/physics/RayWalk.h"

#include "engine/physics/BoxRay.h"
#include "engine/physics/RayCallback.h"

namespace engine::physics {

RayWalk::RayWalk(const btVector3& from, const btVector3& to, RayCallback& result, bool directBoxes)
    : _from(btMatrix3x3::getIdentity(), from), _to(btMatrix3x3::getIdentity(), to), _result(result),
      _directBoxes(directBoxes) {
  // The ray's direction as Bullet's own walk prepares it for the bounds tests.
  const btVector3 direction = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    // A ray with no movement along an axis gets a huge inverse instead of a division by zero. The
    // sign tells the bounds test which side of a box the ray meets first.
    m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = direction.dot(to - from);
}

bool RayWalk::MeetsLeaf(const btBroadphaseProxy& proxy) const {
  const btVector3 bounds[2] = {proxy.m_aabbMin, proxy.m_aabbMax};
  // btRayAabb2 writes the entry distance here; only its yes or no is used.
  btScalar entry = 1;
  return btRayAabb2(_from.getOrigin(), m_rayDirectionInverse, m_signs, bounds, entry, 0, m_lambda_max);
}

bool RayWalk::process(const btBroadphaseProxy* proxy) {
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

// True means the piece is settled, not that it was hit: a miss also spares the general cast. So
// does a farther hit, such as one at 0.4 when 0.3 is already held, which is not reported.
bool RayWalk::SolvedAsBox(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const BoxRay::Answer answer = BoxRay::Solve(*static_cast<const btBoxShape*>(shape), object.getWorldTransform(),
                                              _from.getOrigin(), _to.getOrigin());
  if (answer.What == BoxRay::Outcome::Undecided) return false;
  // Reported as Bullet's cast reports a hit, so the point is worked out the same way.
  if (answer.What == BoxRay::Outcome::Hit && answer.Fraction < _result.m_closestHitFraction) {
    btCollisionWorld::LocalRayResult hit(&object, nullptr, answer.Normal, answer.Fraction);
    // The flag says the normal is already in world space, so the callback does not rotate it.
    _result.addSingleResult(hit, true);
  }
  return true;
}

}  // namespace engine::physics
