#pragma once
// A ray against a box, solved directly where that gives what Bullet's general convex cast gives.
// Bullet casts a ray by stepping toward the shape's nearest feature; its shape is the box's core
// (the box less its margin) grown by the margin, so its edges and corners are rounded. From a
// point that lies straight out from a face's core, the nearest feature is that face, and the cast
// reaches the face's plane in one step: there the answer is the ray meeting the plane, a miss
// when the ray does not move toward the face or stops short of it. Any other ray (one starting
// off a corner or an edge, within a touch of the face, or meeting the plane beyond the face's
// core) is left to Bullet.

#include <LinearMath/btTransform.h>

class btBoxShape;

namespace engine::physics {

class BoxRay {
 public:
  enum class Outcome { Hit, Miss, Undecided };
  // Bullet's cast counts a start within this distance of the shape as touching it.
  static constexpr btScalar BulletCastTouch = btScalar(0.001);

  struct Answer {
    Outcome What = Outcome::Undecided;
    btScalar Fraction = 1;        // of the way from `from` to `to`, for a hit
    btVector3 Normal{0, 0, 0};    // the face's outward normal in world space, for a hit
  };

  // The ray from `from` to `to` (world space) against `box` placed at `placement`. `from` must
  // not lie inside the box (ray casts do not see the shape they start in).
  static Answer Solve(const btBoxShape& box, const btTransform& placement, const btVector3& from, const btVector3& to);

 private:
  // The axis of the face whose core `local` lies straight out from, or -1.
  static int FaceAxis(const btVector3& local, const btVector3& half, const btVector3& core);
};

}  // namespace engine::physics
