#pragma once
// What a ray cast found: the nearest surface point along the ray, its outward normal, the
// distance from the ray's origin and the collider hit. A plain value returned by
// Physics::Raycast; the collider pointer is valid until that object leaves the world.

#include "engine/core/Math.h"

namespace engine::physics {

class Collider;

// Whether a ray cast sees trigger volumes. By default it does not: a ground ray must land on
// the ground, not on the roof of a shop's entrance volume.
enum class TriggerQuery { Ignore, Collide };

struct RaycastHit {
  Vector3 Point{0.0f};
  Vector3 Normal{0.0f};
  float Distance = 0.0f;
  Collider* HitCollider = nullptr;
};

}  // namespace engine::physics
