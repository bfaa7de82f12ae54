#include "engine/physics/BoxRay.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>

namespace engine::physics {

BoxRay::Answer BoxRay::Solve(const btBoxShape& box, const btTransform& placement, const btVector3& from,
                             const btVector3& to) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 core = box.getHalfExtentsWithoutMargin();
  const btVector3 start = placement.invXform(from);
  const int axis = FaceAxis(start, half, core);
  if (axis < 0) return {};
  const btScalar side = start[axis] > 0 ? btScalar(1) : btScalar(-1);
  const btScalar gap = side * start[axis] - half[axis];
  // Bullet's cast takes a start this close to the shape as touching it, with a normal of its own.
  if (gap <= BulletCastTouch) return {};
  const btVector3 move = placement.invXform(to) - start;
  const btScalar approach = -side * move[axis];
  // Moving away from the face or along it: the ray never meets the box.
  if (!(approach > 0)) return {Outcome::Miss};
  const btScalar fraction = gap / approach;
  if (fraction > 1) return {Outcome::Miss};
  const btVector3 met = start + move * fraction;
  for (int other = 0; other < 3; ++other) {
    if (other != axis && std::abs(met[other]) > core[other]) return {};
  }
  btVector3 normal(0, 0, 0);
  normal[axis] = side;
  return {Outcome::Hit, fraction, placement.getBasis() * normal};
}

int BoxRay::FaceAxis(const btVector3& local, const btVector3& half, const btVector3& core) {
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(local[i]) >= half[i]) {
      if (axis >= 0) return -1;  // off an edge or a corner
      axis = i;
    } else if (std::abs(local[i]) > core[i]) {
      return -1;  // beside the face's core, under its rounded rim
    }
  }
  return axis;
}

}  // namespace engine::physics
