#pragma once
// Conversions between the engine's math types and Bullet's. Private to engine/physics: only
// its sources include Bullet. Both use the same axes, so nothing is mirrored.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine::physics {

inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBullet(const btQuaternion& q) { return math::QuaternionXYZW(q.x(), q.y(), q.z(), q.w()); }

// The scale held in a local-to-world matrix: the lengths of its three axes.
inline Vector3 ScaleOf(const Matrix4& matrix) {
  return Vector3(glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])), glm::length(Vector3(matrix[2])));
}

}  // namespace engine::physics
