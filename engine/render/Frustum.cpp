#include "engine/render/Frustum.h"

namespace engine::render {

Frustum::Frustum(const Matrix4& worldToClip) {
  // A point is inside when -w <= x, y, z <= w in clip space: each plane is the fourth row of
  // the matrix plus or minus one of the others.
  const auto row = [&worldToClip](int index) {
    return Vector4(worldToClip[0][index], worldToClip[1][index], worldToClip[2][index], worldToClip[3][index]);
  };
  const Vector4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    _planes[static_cast<std::size_t>(2 * axis)] = w + row(axis);
    _planes[static_cast<std::size_t>(2 * axis + 1)] = w - row(axis);
  }
  for (Vector4& plane : _planes) {
    const float length = glm::length(Vector3(plane));
    if (length > 0.0f) plane /= length;
  }
}

bool Frustum::SphereVisible(Vector3 centre, float radius) const {
  for (const Vector4& plane : _planes) {
    if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

}  // namespace engine::render
