#pragma once
// Registers the physics component types (Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider) with the component registry, so template and scene files can name them.

namespace engine::physics {

void RegisterComponents();

}  // namespace engine::physics
