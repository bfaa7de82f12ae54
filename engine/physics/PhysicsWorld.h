#pragma once
// The simulation: a Bullet dynamics world that Rigidbody and Collider components join while they
// are enabled. The application (or a test) creates it, which makes it Current(), and adds it to
// the Application as a FrameSystem; FixedStep runs once per fixed step (0.02 s), as many times
// per frame as the elapsed time needs, capped by the Application.
//
// One fixed step, in this order:
//   1. transforms that game code moved since the last step are pushed into the simulation
//      (teleported bodies, static pieces placed or moved by the map code);
//   2. the simulation advances one step;
//   3. bodies write their position (and rotation unless frozen) back to their transforms;
//   4. trigger contacts are reported: exits first, then enters and stays (see Collider).
//
// Leaving the world: deactivating or destroying an object takes its bodies and colliders out at
// once. Its trigger overlaps end silently, on both sides: the object's own components are
// disabled, and the other side must not be told about an object that no longer takes part (a
// fighter released to its pool has already dropped its record, so an exit handler could not
// tell who left). A pooled object that comes back, here or elsewhere, starts fresh: an overlap
// found then is a new enter, and nothing from its previous use is reported.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/GroundGrid.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerContacts.h"

class btCollisionObject;
class btTransform;

namespace engine {
class Component;
class Transform;
}

namespace engine::physics {

class Collider;
class Rigidbody;

class PhysicsWorld final : public FrameSystem {
 public:
  static constexpr float DefaultGravity = -9.81f;
  // Ray casts reach no further than this; every map is far smaller.
  static constexpr float MaxRayDistance = 100000.0f;
  // Passes of the contact solver per step (Bullet's default is 10).
  static constexpr int SolverIterations = 4;
  // Share of a contact's overlap the solver's push-apart pass takes away per step.
  static constexpr float OverlapCorrection = 0.8f;

  // The new world becomes Current() until it is destroyed. With `workerThreads` above 0 the
  // step runs in Bullet's multithreaded world (btDiscreteDynamicsWorldMt) sized for that many
  // threads; 0 keeps the game's own single-threaded world. Debian's Bullet is built without
  // BT_THREADSAFE: it has no task scheduler of its own, and its parallel loops run on the
  // calling thread whatever scheduler is set, so there the threaded world is the same work in
  // another order and none of this world's shortcuts. The game uses 0.
  explicit PhysicsWorld(int workerThreads = 0);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world that components join when they are enabled, or nullptr.
  static PhysicsWorld* Current() { return _current; }

  void FixedStep(float step) override;
  // Step 1 of FixedStep on its own, for code that moved static pieces and ray casts at once.
  void SyncTransforms();

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);

  // See Physics::Raycast.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                    TriggerQuery triggers) const;
  // See Physics::GroundBelow.
  std::optional<RaycastHit> GroundBelow(Vector3 origin, float maxDistance, std::uint32_t layerMask) const;

  // Rays against boxes are solved directly wherever that lands where Bullet's general cast
  // lands (see BoxRay); switched off, every shape takes Bullet's cast. On unless switched off.
  bool DirectBoxRays() const { return _directBoxRays; }
  void SetDirectBoxRays(bool direct) { _directBoxRays = direct; }

  std::size_t BodyCount() const { return _bodies.size(); }
  std::size_t ColliderCount() const { return _colliderCount; }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;

  // Membership, called from the components' OnEnable/OnDisable and setters.
  void Join(Rigidbody& body);
  void Leave(Rigidbody& body);
  void Join(Collider& collider);
  void JoinAs(Collider& collider, std::uint64_t serial);
  void Leave(Collider& collider);
  // Out of the world without looking at the rest of the object (its other components may be
  // half destroyed): used by destructors and by the world's own teardown.
  void LeaveQuietly(Rigidbody& body);
  void LeaveQuietly(Collider& collider);
  // Rebuilt after a setting changed; a collider keeps its trigger overlaps.
  void Rebuild(Rigidbody& body);
  void Rebuild(Collider& collider);
  void Teleport(Rigidbody& body);
  Vector3 PivotPosition(const Rigidbody& body) const;
  // The body's rotation after a step, for the write-back.
  Quaternion SimulatedRotation(const Rigidbody& body) const;

  // Bodies.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AttachShape(Rigidbody& body, Collider* collider);
  Collider* ChooseShape(const Rigidbody& body) const;
  Rigidbody* JoinedBodyOf(const Collider& collider) const;
  btTransform BodyTransform(const Rigidbody& body, const Matrix4& world) const;
  // Colliders.
  void Place(Collider& collider, bool moving);
  // False for a body or collider that leaves the world in this sync (its object is being
  // deactivated or destroyed, or the component switched off).
  static bool StaysJoined(const Component& component);
  void Unplace(Collider& collider);
  void ReplaceFollowers(const Rigidbody& body, bool moving);
  void MakeShape(Collider& collider, const Matrix4& world);
  btTransform ColliderTransform(const Collider& collider, const Matrix4& world) const;
  void DetachCollider(Collider& collider);
  // The last step of every way out of the world: the collider holds no Bullet state any more.
  void ForgetCollider(Collider& collider);
  // The fixed step's parts.
  void PushBody(Rigidbody& body, const Matrix4& world);
  void PushPlaced(Collider& collider, const Matrix4& world);
  void WriteBack();
  static void RecordSynced(Rigidbody& body, const Transform& transform, const Matrix4* world);
  static bool MovedSinceSynced(const Rigidbody& body, const Transform& transform);
  void PrefetchBodies(std::size_t slot) const;
  // The ground grid is built again before its next query when `collider` is a static piece.
  void GroundChanged(const Collider& collider);
  void RebuildGround() const;

  static inline PhysicsWorld* _current = nullptr;

  std::unique_ptr<Bullet> _bullet;
  std::vector<Rigidbody*> _bodies;
  std::vector<Collider*> _placed;  // colliders that are pieces of their own (not a body's shape)
  std::size_t _colliderCount = 0;
  std::uint64_t _nextSerial = 1;
  bool _directBoxRays = true;
  TriggerContacts _triggers;
  // Built on demand by the const ground query; the static pieces gathered for it reuse their room.
  mutable GroundGrid _ground;
  mutable std::vector<const btCollisionObject*> _staticPieces;
};

}  // namespace engine::physics
