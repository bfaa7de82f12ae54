#include "game/roles/Walker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Walker::Walk(engine::Vector3 direction, float speed, float /*deltaTime*/) {
  CloseToGround();
  // The last walk's part taken back and the horizontal motion stopped, then the new part added,
  // written to the body once.
  const engine::Vector3 kept = _rigidbody->Velocity() - _controllerVelocity;
  const engine::Vector3 vertical{0.0f, kept.y, 0.0f};
  _controllerVelocity = engine::Vector3(0.0f);
  if (glm::dot(direction, direction) < 9.9999994e-11f) {
    _rigidbody->SetVelocity(vertical);
    return;
  }
  _controllerVelocity = direction * speed;
  _rigidbody->SetVelocity(vertical + _controllerVelocity);
  _transform->LookAt(_transform->Position() + direction, engine::math::Up);
}

void Walker::ClearVelocityXZ() {
  const engine::Vector3 velocity = _rigidbody->Velocity();
  _rigidbody->SetVelocity({0.0f, velocity.y, 0.0f});
}

void Walker::CloseToGround() {
  const engine::Vector3 position = _rigidbody->Position();
  const engine::Vector3 origin = position + _transform->Up() * GroundRayLift;
  // The ground is the map's static pieces: asking only those costs the few under this spot.
  auto hit = engine::physics::Physics::GroundBelow(origin, GroundRayLength, GroundLayerMask);
  if (!hit) return;
  // A body already on the ground stays where it is: a teleport refreshes its broad-phase bounds
  // and pairs, the most expensive part of the snap.
  const engine::Vector3 shift = hit->Point - position;
  if (glm::dot(shift, shift) <= SnapTolerance * SnapTolerance) return;
  _rigidbody->SetPosition(hit->Point);
}

}  // namespace game
