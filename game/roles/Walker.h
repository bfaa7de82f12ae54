#pragma once
// Moves a humanoid's physics body: snaps it to the ground below, drives its horizontal
// velocity and turns it to face where it goes. One per humanoid, made on first use by
// Role_HumanLike and kept with it; Walk runs once per role update.

#include "engine/core/Math.h"

namespace engine {
class Transform;
namespace physics {
class Rigidbody;
}
}  // namespace engine

namespace game {

class Walker {
 public:
  // The ground query starts this far up the fighter and reaches this far down, on layer 0 only;
  // it sees the map's static pieces (Physics::GroundBelow), not other fighters.
  static constexpr float GroundRayLift = 1.0f;
  static constexpr float GroundRayLength = 2000.0f;
  static constexpr unsigned GroundLayerMask = 1u;
  // The body is moved onto the ground point only when it is further from it than this.
  static constexpr float SnapTolerance = 1e-4f;

  Walker(engine::physics::Rigidbody& rigidbody, engine::Transform& transform)
      : _rigidbody(&rigidbody), _transform(&transform) {}

  // Moves along `direction` at `speed` units per second and faces it; a zero direction only
  // stops the horizontal motion. `deltaTime` is unused: the physics integrates the velocity.
  void Walk(engine::Vector3 direction, float speed, float deltaTime);
  void ClearVelocityXZ();

  engine::Vector3 ControllerVelocity() const { return _controllerVelocity; }

 private:
  void CloseToGround();

  engine::physics::Rigidbody* _rigidbody;
  engine::Transform* _transform;
  engine::Vector3 _controllerVelocity{0.0f};
};

}  // namespace game
