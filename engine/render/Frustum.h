#pragma once
// The six planes of what a camera sees, taken from its world-to-clip matrix, for throwing away
// what lies wholly outside before it is sent to the GPU. The test is conservative: a sphere
// that touches the view in any way is kept, so culling never changes a pixel.

#include <array>

#include "engine/core/Math.h"

namespace engine::render {

class Frustum {
 public:
  explicit Frustum(const Matrix4& worldToClip);

  // False only when the sphere lies wholly outside one of the planes.
  bool SphereVisible(Vector3 centre, float radius) const;

 private:
  // (normal, distance), normals of unit length pointing into the view.
  std::array<Vector4, 6> _planes{};
};

}  // namespace engine::render
