#pragma once
// Bullet's collision dispatcher, with room made ahead for its list of contact manifolds: Bullet
// grows the list when a manifold is made and the list is full, inside a step. Private to
// engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  // Room for at least `manifolds` manifolds at once; grows in doublings.
  void KeepRoomFor(int manifolds);
};

}  // namespace engine::physics
