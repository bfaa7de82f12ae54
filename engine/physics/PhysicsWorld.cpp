#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcherMt.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <LinearMath/btThreads.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleBoxCollisionAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/CrowdBroadphase.h"
#include "engine/physics/Dispatcher.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PieceKind.h"
#include "engine/physics/RayCallback.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"

namespace engine::physics {

namespace {

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  // Bullet's pools hold 4096 by default; a crowd of 1,500 fighters touching the ground and each
  // other needs more, and every manifold past the pool would be a heap allocation.
  info.m_defaultMaxPersistentManifoldPoolSize = 16384;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
  return info;
}

bool ScaleChanged(Vector3 a, Vector3 b) {
  // Written-back rotations change the axis lengths by rounding; only a real change counts.
  const Vector3 difference = glm::abs(a - b);
  return std::max({difference.x, difference.y, difference.z}) > 1e-5f * std::max({1.0f, b.x, b.y, b.z});
}

template <class T>
void SwapRemove(std::vector<T*>& list, std::size_t slot, std::size_t T::*slotOf) {
  T* last = list.back();
  list[slot] = last;
  last->*slotOf = slot;
  list.pop_back();
}

}  // namespace

struct PhysicsWorld::Bullet {
  explicit Bullet(int workerThreads)
      : ownedDispatcher(MakeDispatcher(workerThreads)),
        dispatcher(*ownedDispatcher),
        ownedWorld(MakeWorld(workerThreads)),
        world(*ownedWorld) {
    capsuleBoxSwapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsuleBoxSwapped);
  }

  std::unique_ptr<btCollisionDispatcher> MakeDispatcher(int workerThreads) {
    if (workerThreads <= 0) {
      auto own = std::make_unique<Dispatcher>(&configuration);
      ownDispatcher = own.get();
      return own;
    }
    // The threaded parts size themselves by the scheduler: it must be in place first.
    UseWorkerThreads(workerThreads);
    return std::make_unique<btCollisionDispatcherMt>(&configuration);
  }

  std::unique_ptr<btDiscreteDynamicsWorld> MakeWorld(int workerThreads) {
    if (workerThreads <= 0) {
      auto own = std::make_unique<SteppedWorld>(&dispatcher, &broadphase, &solver, &configuration);
      steppedWorld = own.get();
      return own;
    }
    solverPool = std::make_unique<btConstraintSolverPoolMt>(workerThreads);
    // A packed crowd is one big island: it gets the solver that splits its work too.
    solverMt = std::make_unique<btSequentialImpulseConstraintSolverMt>();
    return std::make_unique<btDiscreteDynamicsWorldMt>(&dispatcher, &broadphase, solverPool.get(), solverMt.get(),
                                                       &configuration);
  }

  // Bullet's task scheduler is process-wide: made once, resized for the newest threaded world.
  static void UseWorkerThreads(int workerThreads) {
    static btITaskScheduler* scheduler = [] {
      btITaskScheduler* made = btCreateDefaultTaskScheduler();
      return made != nullptr ? made : btGetSequentialTaskScheduler();
    }();
    scheduler->setNumThreads(std::min(workerThreads, scheduler->getMaxNumThreads()));
    btSetTaskScheduler(scheduler);
  }

  // Room, made when bodies join, for what a packed crowd of `bodies` touches at once, so a crowd
  // that presses tighter than before allocates nothing inside a step.
  void KeepRoomFor(int bodies) {
    constexpr int PairsPerBody = 8;
    solver.KeepRoomFor(bodies);
    pairCache.KeepRoomFor(bodies * PairsPerBody);
    broadphase.KeepRoomFor(2 * bodies);
    if (ownDispatcher != nullptr) ownDispatcher->KeepRoomFor(bodies * PairsPerBody);
    if (steppedWorld != nullptr) steppedWorld->KeepRoomForContacts(bodies * PairsPerBody);
  }

  // The single-threaded world's own parts, which keep room; set while the parts are made, so
  // declared before them.
  Dispatcher* ownDispatcher = nullptr;
  SteppedWorld* steppedWorld = nullptr;
  // Declared first so they outlive the dispatcher that points at them.
  CapsuleBoxCollisionAlgorithm::CreateFunc capsuleBox;
  CapsuleBoxCollisionAlgorithm::CreateFunc capsuleBoxSwapped;
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  std::unique_ptr<btCollisionDispatcher> ownedDispatcher;
  btCollisionDispatcher& dispatcher;
  PairCache pairCache;
  CrowdBroadphase broadphase{&pairCache};
  ContactSolver solver;
  std::unique_ptr<btConstraintSolverPoolMt> solverPool;
  std::unique_ptr<btSequentialImpulseConstraintSolverMt> solverMt;
  std::unique_ptr<btDiscreteDynamicsWorld> ownedWorld;
  btDiscreteDynamicsWorld& world;
  PairFilter filter;
  btEmptyShape emptyShape;
};

PhysicsWorld::PhysicsWorld(int workerThreads) : _bullet(std::make_unique<Bullet>(workerThreads)) {
  btDiscreteDynamicsWorld& world = _bullet->world;
  world.setGravity(btVector3(0, DefaultGravity, 0));
  world.getBroadphase()->getOverlappingPairCache()->setOverlapFilterCallback(&_bullet->filter);
  // Static pieces get their bounds refreshed when game code moves them, not at every step.
  world.setForceUpdateAllAabbs(false);
  // Overlaps are resolved by moving the bodies apart, never by adding velocity: fighters that
  // bump into each other separate without bouncing.
  world.getSolverInfo().m_splitImpulse = 1;
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // The push-apart pass takes away most of an overlap in one step (Bullet's default, a fifth, lets
  // a pressing crowd sink into itself until every fighter touches twice as many others, and
  // each of those contacts costs the step); it only moves bodies, so nothing bounces.
  world.getSolverInfo().m_erp2 = OverlapCorrection;
  // Upright capsules on boxes form no stacks or chains that need Bullet's ten passes; four
  // settle a packed crowd as well and cost less than half.
  world.getSolverInfo().m_numIterations = SolverIterations;
  _current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies first: they use their colliders' shapes.
  while (!_bodies.empty()) LeaveQuietly(*_bodies.back());
  while (!_placed.empty()) LeaveQuietly(*_placed.back());
  _triggers.Clear();
  if (_current == this) _current = nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return FromBullet(_bullet->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) { _bullet->world.setGravity(ToBullet(gravity)); }

// ---- The fixed step ----

void PhysicsWorld::FixedStep(float step) {
  SyncTransforms();
  _bullet->world.stepSimulation(step, 0, step);
  _bullet->solver.KeepHeadroom();
  WriteBack();
  _triggers.Collect(_bullet->dispatcher);
  _triggers.Dispatch();
}

void PhysicsWorld::SyncTransforms() {
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    PrefetchBodies(i);
    Rigidbody* body = _bodies[i];
    const Transform& transform = body->GetGameObject().GetTransform();
    if (MovedSinceSynced(*body, transform)) PushBody(*body, transform.LocalToWorldMatrix());
  }
  // A rebuilt piece moves to the end of the list and another takes its slot, so the slot is
  // looked at again before moving on.
  for (std::size_t i = 0; i < _placed.size();) {
    Collider* collider = _placed[i];
    const Matrix4& world = collider->GetGameObject().GetTransform().LocalToWorldMatrix();
    if (world != collider->_syncedMatrix) PushPlaced(*collider, world);
    if (i < _placed.size() && _placed[i] == collider) ++i;
  }
}

void PhysicsWorld::PushBody(Rigidbody& body, const Matrix4& world) {
  if (body._collider != nullptr && ScaleChanged(ScaleOf(world), body._collider->_shapeScale)) {
    Rebuild(*body._collider);
    return;
  }
  const btTransform transform = BodyTransform(body, world);
  body._body->setWorldTransform(transform);
  body._body->setInterpolationWorldTransform(transform);
  _bullet->world.updateSingleAabb(body._body.get());
  RecordSynced(body, body.GetGameObject().GetTransform(), &world);
}

void PhysicsWorld::RecordSynced(Rigidbody& body, const Transform& transform, const Matrix4* world) {
  body._syncedParent = transform.Parent();
  body._syncedLocally = world == nullptr;
  if (world != nullptr) body._syncedMatrix = *world;
  body._syncedPosition = transform.LocalPosition();
  body._syncedRotation = transform.LocalRotation();
  body._syncedScale = transform.LocalScale();
}

bool PhysicsWorld::MovedSinceSynced(const Rigidbody& body, const Transform& transform) {
  if (transform.Parent() == nullptr && body._syncedParent == nullptr) {
    return transform.LocalPosition() != body._syncedPosition || transform.LocalRotation() != body._syncedRotation ||
           transform.LocalScale() != body._syncedScale;
  }
  // A parent moves its children without touching their local values: the world matrix tells.
  return body._syncedLocally || transform.LocalToWorldMatrix() != body._syncedMatrix;
}

void PhysicsWorld::PushPlaced(Collider& collider, const Matrix4& world) {
  if (ScaleChanged(ScaleOf(world), collider._shapeScale)) {
    Rebuild(collider);
    return;
  }
  const btTransform transform = ColliderTransform(collider, world);
  collider._placed->setWorldTransform(transform);
  collider._placed->setInterpolationWorldTransform(transform);
  _bullet->world.updateSingleAabb(collider._placed.get());
  collider._syncedMatrix = world;
  GroundChanged(collider);
}

void PhysicsWorld::PrefetchBodies(std::size_t slot) const {
  // A crowd's bodies, objects and Bullet bodies lie all over the heap, and a pass over them
  // waits on memory more than it computes: the body a few slots on is fetched while this one is
  // worked on, and what it points to a few slots before it is reached.
  constexpr std::size_t Near = 4;
  constexpr std::size_t Far = 2 * Near;
  if (slot + Far < _bodies.size()) __builtin_prefetch(_bodies[slot + Far]);
  if (slot + Near >= _bodies.size()) return;
  const Rigidbody& next = *_bodies[slot + Near];
  const char* transform = reinterpret_cast<const char*>(&next.GetGameObject().GetTransform());
  __builtin_prefetch(transform);
  __builtin_prefetch(transform + 64);
  __builtin_prefetch(transform + 128);
  if (const btRigidBody* simulated = next._body.get()) {
    __builtin_prefetch(simulated);
    __builtin_prefetch(reinterpret_cast<const char*>(simulated) + 64);
  }
  if (next._collider != nullptr) __builtin_prefetch(next._collider);
}

void PhysicsWorld::WriteBack() {
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    PrefetchBodies(i);
    Rigidbody* body = _bodies[i];
    const btTransform& simulated = body->_body->getWorldTransform();
    Transform& transform = body->GetGameObject().GetTransform();
    const Quaternion rotation = SimulatedRotation(*body);
    Vector3 position = FromBullet(simulated.getOrigin());
    if (const Collider* shape = body->_collider) position -= rotation * (shape->_center * shape->_shapeScale);
    if (body->_freezeRotation) transform.SetPosition(position);
    else transform.SetPositionAndRotation(position, rotation);
    // An object without a parent is told apart by its local values, so its world matrix is left
    // to be computed when something asks for it.
    if (transform.Parent() == nullptr) RecordSynced(*body, transform, nullptr);
    else RecordSynced(*body, transform, &transform.LocalToWorldMatrix());
  }
}

Quaternion PhysicsWorld::SimulatedRotation(const Rigidbody& body) const {
  // Right after a step a frozen body has the rotation its object had when the step began (game
  // code turns the object, the step pushes that in, and nothing in the step turns it): the
  // transform holds it already, without reading it back out of Bullet's matrix.
  const Transform& transform = body.GetGameObject().GetTransform();
  if (body._freezeRotation) return transform.Parent() == nullptr ? transform.LocalRotation() : transform.Rotation();
  return FromBullet(body._body->getWorldTransform().getRotation());
}

// ---- Ray casts ----

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerQuery triggers) const {
  const float length = glm::length(direction);
  if (!(maxDistance > 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  const float reach = std::min(maxDistance, MaxRayDistance);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * (reach / length));
  RayCallback callback(from, to, layerMask, triggers);
  RayWalk walk(from, to, callback, _directBoxRays);
  _bullet->world.getBroadphase()->rayTest(from, to, walk);
  return HitOf(callback, reach);
}

std::optional<RaycastHit> PhysicsWorld::GroundBelow(Vector3 origin, float maxDistance, std::uint32_t layerMask) const {
  if (!(maxDistance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
    return std::nullopt;
  }
  // The ray Raycast would cast straight down, end point worked out the same way.
  const float reach = std::min(maxDistance, MaxRayDistance);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + Vector3(0.0f, -1.0f, 0.0f) * reach);
  if (_ground.Stale()) RebuildGround();
  RayCallback callback(from, to, layerMask, TriggerQuery::Ignore);
  RayWalk walk(from, to, callback, _directBoxRays);
  // Each piece is tried as Bullet's broad phase would hand it to the walk; the closest hit stays.
  const auto tryEach = [&walk](std::span<const btCollisionObject* const> pieces) {
    for (const btCollisionObject* piece : pieces) {
      const btBroadphaseProxy& proxy = *piece->getBroadphaseHandle();
      if (walk.MeetsLeaf(proxy) && !walk.process(&proxy)) return false;
    }
    return true;
  };
  if (tryEach(_ground.Wide())) tryEach(_ground.At(origin.x, origin.z));
  return HitOf(callback, reach);
}

void PhysicsWorld::GroundChanged(const Collider& collider) {
  if (collider._placed && collider._placed->getUserIndex() == StaticPiece) _ground.MarkStale();
}

void PhysicsWorld::RebuildGround() const {
  _staticPieces.clear();
  for (const Collider* collider : _placed) {
    if (collider->_placed->getUserIndex() == StaticPiece) _staticPieces.push_back(collider->_placed.get());
  }
  _ground.Build(_staticPieces);
}

// ---- Bodies ----

void PhysicsWorld::Join(Rigidbody& body) {
  if (body._world != nullptr) return;
  body._world = this;
  body._slot = _bodies.size();
  _bodies.push_back(&body);
  Collider* shape = ChooseShape(body);
  if (shape != nullptr) Unplace(*shape);
  AttachShape(body, shape);
  ReplaceFollowers(body, true);
}

void PhysicsWorld::Leave(Rigidbody& body) {
  if (body._world != this) return;
  // Its shape becomes a static piece of its own, and the object's other pieces stop moving.
  LeaveQuietly(body);
  ReplaceFollowers(body, false);
  // A pooled fighter comes back at rest, not with the fall it had when it was put away.
  body._velocity = Vector3(0.0f);
}

void PhysicsWorld::LeaveQuietly(Rigidbody& body) {
  if (body._world != this) return;
  RemoveBody(body);
  Collider* shape = body._collider;
  body._collider = nullptr;
  SwapRemove(_bodies, body._slot, &Rigidbody::_slot);
  body._world = nullptr;
  if (shape != nullptr) {
    shape->_body = nullptr;
    if (StaysJoined(*shape)) Place(*shape, false);
  }
}

void PhysicsWorld::Rebuild(Rigidbody& body) {
  if (body._world != this) return;
  RemoveBody(body);
  AddBody(body);
}

void PhysicsWorld::Teleport(Rigidbody& body) { PushBody(body, body.GetGameObject().GetTransform().LocalToWorldMatrix()); }

Vector3 PhysicsWorld::PivotPosition(const Rigidbody& body) const {
  const btTransform& simulated = body._body->getWorldTransform();
  Vector3 position = FromBullet(simulated.getOrigin());
  if (const Collider* shape = body._collider) {
    position -= FromBullet(simulated.getRotation()) * (shape->_center * shape->_shapeScale);
  }
  return position;
}

void PhysicsWorld::AttachShape(Rigidbody& body, Collider* collider) {
  body._collider = collider;
  if (collider != nullptr) collider->_body = &body;
  AddBody(body);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  const Matrix4& world = body.GetGameObject().GetTransform().LocalToWorldMatrix();
  const Collider* collider = body._collider;
  btCollisionShape* shape = collider ? collider->_shape.get() : &_bullet->emptyShape;
  btVector3 inertia(0, 0, 0);
  if (collider != nullptr && !body._freezeRotation) shape->calculateLocalInertia(body._mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, shape, inertia);
  info.m_startWorldTransform = BodyTransform(body, world);
  info.m_friction = collider ? collider->_friction : 0.0f;
  info.m_restitution = 0.0f;
  info.m_angularDamping = 0.05f;
  body._body = std::make_unique<btRigidBody>(info);
  btRigidBody& simulated = *body._body;
  simulated.setUserPointer(body._collider);
  simulated.setUserIndex(MovingPiece);
  // Game code sets velocities directly every frame; a sleeping body would ignore them.
  simulated.forceActivationState(DISABLE_DEACTIVATION);
  if (body._freezeRotation) {
    simulated.setAngularFactor(0);
    // A body that cannot turn has no spin to keep; the solver would compute it for every body.
    simulated.setFlags(simulated.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  if (collider != nullptr && collider->_isTrigger) {
    simulated.setCollisionFlags(simulated.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  if (!body._useGravity) simulated.setFlags(simulated.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  simulated.setLinearVelocity(ToBullet(body._velocity));
  if (collider != nullptr) {
    // A body that moves more than half its thickness in one step is swept, so a dash cannot
    // pass through a wall.
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const btScalar halfThickness = extent[extent.minAxis()] * 0.5f;
    simulated.setCcdMotionThreshold(halfThickness);
    simulated.setCcdSweptSphereRadius(halfThickness * 0.9f);
  }
  _bullet->world.addRigidBody(&simulated);
  _bullet->KeepRoomFor(static_cast<int>(_bodies.size()));
  RecordSynced(body, body.GetGameObject().GetTransform(), &world);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (!body._body) return;
  body._velocity = FromBullet(body._body->getLinearVelocity());
  _bullet->world.removeRigidBody(body._body.get());
  body._body.reset();
}

Collider* PhysicsWorld::ChooseShape(const Rigidbody& body) const {
  Collider* trigger = nullptr;
  for (const auto& component : body.GetGameObject().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider == nullptr || collider->_world != this || !StaysJoined(*collider)) continue;
    if (!collider->_isTrigger) return collider;
    if (trigger == nullptr) trigger = collider;
  }
  return trigger;
}

Rigidbody* PhysicsWorld::JoinedBodyOf(const Collider& collider) const {
  Rigidbody* body = collider.GetGameObject().GetComponent<Rigidbody>();
  return body != nullptr && body->_world == this ? body : nullptr;
}

btTransform PhysicsWorld::BodyTransform(const Rigidbody& body, const Matrix4& world) const {
  if (body._collider != nullptr) return ColliderTransform(*body._collider, world);
  return btTransform(ToBullet(body.GetGameObject().GetTransform().Rotation()), ToBullet(Vector3(world[3])));
}

// ---- Colliders ----

void PhysicsWorld::Join(Collider& collider) {
  if (collider._world != nullptr) return;
  JoinAs(collider, _nextSerial++);
}

void PhysicsWorld::JoinAs(Collider& collider, std::uint64_t serial) {
  collider._serial = serial;
  collider._world = this;
  ++_colliderCount;
  MakeShape(collider, collider.GetGameObject().GetTransform().LocalToWorldMatrix());
  Rigidbody* body = JoinedBodyOf(collider);
  const bool better = body != nullptr && (body->_collider == nullptr || (body->_collider->_isTrigger && !collider._isTrigger));
  if (!better) {
    Place(collider, body != nullptr);
    return;
  }
  Collider* previous = body->_collider;
  RemoveBody(*body);
  if (previous != nullptr) previous->_body = nullptr;
  AttachShape(*body, &collider);
  if (previous != nullptr) Place(*previous, true);
}

void PhysicsWorld::Leave(Collider& collider) {
  if (collider._world != this) return;
  _triggers.Forget(collider);
  DetachCollider(collider);
}

void PhysicsWorld::LeaveQuietly(Collider& collider) {
  if (collider._world != this) return;
  _triggers.Forget(collider);
  if (Rigidbody* body = collider._body) {
    RemoveBody(*body);
    collider._body = nullptr;
    AttachShape(*body, nullptr);
  } else {
    Unplace(collider);
  }
  ForgetCollider(collider);
}

void PhysicsWorld::Rebuild(Collider& collider) {
  if (collider._world != this) return;
  // Same serial: the collider is still the same member of its trigger overlaps.
  const std::uint64_t serial = collider._serial;
  DetachCollider(collider);
  JoinAs(collider, serial);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
  if (Rigidbody* body = collider._body) {
    RemoveBody(*body);
    collider._body = nullptr;
    body->_collider = nullptr;
    collider._world = nullptr;  // so the body picks another shape
    Collider* next = ChooseShape(*body);
    if (next != nullptr) Unplace(*next);
    // A body that leaves in the same sync is not rebuilt around another shape on its way out.
    if (StaysJoined(*body)) AttachShape(*body, next);
  } else {
    Unplace(collider);
  }
  ForgetCollider(collider);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
  collider._placed.reset();
  collider._shape.reset();
  collider._world = nullptr;
  --_colliderCount;
}

void PhysicsWorld::MakeShape(Collider& collider, const Matrix4& world) {
  collider._shapeScale = ScaleOf(world);
  collider._shape = collider.MakeShape(collider._shapeScale);
}

btTransform PhysicsWorld::ColliderTransform(const Collider& collider, const Matrix4& world) const {
  const Quaternion rotation = collider.GetGameObject().GetTransform().Rotation();
  const Vector3 position = Vector3(world[3]) + rotation * (collider._center * collider._shapeScale);
  return btTransform(ToBullet(rotation), ToBullet(position));
}

bool PhysicsWorld::StaysJoined(const Component& component) {
  // An object put away (a fallen fighter back to its pool) turns its flags off before any
  // component hears of it: its body and colliders all leave in the same sync, so rebuilding one
  // around another on the way out would only make Bullet allocate what is freed a moment later.
  return component.GetGameObject().IsLive() && component.Enabled() && !component.IsDestroying();
}

void PhysicsWorld::Place(Collider& collider, bool moving) {
  if (!collider._placed) collider._placed = std::make_unique<btCollisionObject>();
  btCollisionObject& piece = *collider._placed;
  const Matrix4& world = collider.GetGameObject().GetTransform().LocalToWorldMatrix();
  piece.setCollisionShape(collider._shape.get());
  piece.setWorldTransform(ColliderTransform(collider, world));
  piece.setInterpolationWorldTransform(piece.getWorldTransform());
  piece.setUserPointer(&collider);
  piece.setUserIndex(moving ? MovingPiece : StaticPiece);
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  piece.setCollisionFlags(flags);
  piece.setFriction(collider._friction);
  piece.setRestitution(0.0f);
  // Pieces that move with a body have their bounds refreshed every step; static ones when moved.
  piece.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const int group = moving ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
  _bullet->world.addCollisionObject(&piece, group, btBroadphaseProxy::AllFilter);
  collider._placedSlot = _placed.size();
  _placed.push_back(&collider);
  collider._syncedMatrix = world;
  GroundChanged(collider);
}

void PhysicsWorld::Unplace(Collider& collider) {
  if (!collider._placed || collider._placed->getBroadphaseHandle() == nullptr) return;
  GroundChanged(collider);
  _bullet->world.removeCollisionObject(collider._placed.get());
  SwapRemove(_placed, collider._placedSlot, &Collider::_placedSlot);
}

void PhysicsWorld::ReplaceFollowers(const Rigidbody& body, bool moving) {
  for (const auto& component : body.GetGameObject().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider == nullptr || collider->_world != this || collider->_body != nullptr) continue;
    if (!collider->_placed || collider->_placed->getBroadphaseHandle() == nullptr) continue;
    Unplace(*collider);
    if (StaysJoined(*collider)) Place(*collider, moving);
  }
}

}  // namespace engine::physics
