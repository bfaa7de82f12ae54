/*
 * Makes the concrete physics components known to the registry by type; the abstract Collider base
 * is absent, and a new collider type needs its own line.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine::physics {

void RegisterComponents() {
  ComponentRegistry::Register<Rigidbody>();
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
}

}  // namespace engine::physics
