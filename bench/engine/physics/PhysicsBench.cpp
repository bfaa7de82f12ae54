// The physics cost of a battle: one fixed step with 1,560 capsule fighters running on a ground
// plane inside walls (with a few building volumes), the same step as a ratio to raw default
// Bullet holding the same scene, and 1,000 ground rays like the fighters' old ground snap beside
// the 1,000 ground queries it asks now. The step, the rays and the queries must allocate nothing
// in steady state. Bullet's own allocations are routed
// through operator new so the counter sees them too.

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Before main, so every Bullet allocation goes through the counted operator new.
void* CountedAlloc(std::size_t size) { return ::operator new(size); }
void CountedFree(void* memory) { ::operator delete(memory); }
const bool BulletCounted = (btAlignedAllocSetCustom(CountedAlloc, CountedFree), true);

using engine::GameObject;
using engine::Vector3;
using engine::physics::PhysicsWorld;
using engine::physics::Rigidbody;

constexpr int Columns = 40;
constexpr int Rows = 39;  // 1,560 fighters
constexpr float Spacing = 1.4f;
constexpr float ArenaHalf = 30.0f;
constexpr int FighterLayer = 8;

class Battle {
 public:
  Battle() {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {2 * ArenaHalf + 10, 1.0f, 2 * ArenaHalf + 10}, false);
    Box("WallN", {0.0f, 1.5f, ArenaHalf}, {2 * ArenaHalf, 3.0f, 0.5f}, false);
    Box("WallS", {0.0f, 1.5f, -ArenaHalf}, {2 * ArenaHalf, 3.0f, 0.5f}, false);
    Box("WallE", {ArenaHalf, 1.5f, 0.0f}, {0.5f, 3.0f, 2 * ArenaHalf}, false);
    Box("WallW", {-ArenaHalf, 1.5f, 0.0f}, {0.5f, 3.0f, 2 * ArenaHalf}, false);
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 0.785f;
      Box("Shop", {std::cos(angle) * 15.0f, 1.0f, std::sin(angle) * 15.0f}, {3.0f, 2.0f, 3.0f}, true);
    }
    for (int row = 0; row < Rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        _fighters.push_back(&Fighter(FeetOf(row, column)));
      }
    }
  }

  // Every fighter runs towards the centre and around it, as a melee does; the direction turns
  // with the step so contacts keep changing.
  void Run(int step) {
    for (Rigidbody* body : _fighters) {
      const Vector3 heading = Heading(body->Position(), step);
      body->SetVelocity({heading.x, body->Velocity().y, heading.z});
    }
  }

  static Vector3 Heading(Vector3 at, int step) {
    const float turn = static_cast<float>(step) * 0.01f;
    const Vector3 heading(-at.x + at.z * std::cos(turn), 0.0f, -at.z - at.x * std::sin(turn));
    const float length = glm::length(heading);
    return length > 1e-3f ? heading * (3.0f / length) : Vector3(0.0f);
  }

  static Vector3 FeetOf(int row, int column) {
    return {(column - Columns / 2) * Spacing + 0.3f, 0.0f, (row - Rows / 2) * Spacing + 0.3f};
  }

  void Step(int step) {
    Run(step);
    _world.FixedStep(0.02f);
  }

  const std::vector<Rigidbody*>& Fighters() const { return _fighters; }

 private:
  void Box(const char* name, Vector3 position, Vector3 size, bool trigger) {
    GameObject& object = _scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    auto& box = object.AddComponent<engine::physics::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
  }

  Rigidbody& Fighter(Vector3 feet) {
    GameObject& object = _scene.CreateObject("Fighter");
    object.SetLayer(FighterLayer);
    object.GetTransform().SetPosition(feet);
    auto& capsule = object.AddComponent<engine::physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(70.0f);
    body.SetFreezeRotation(true);
    return body;
  }

  PhysicsWorld _world;
  engine::Scene _scene;
  std::vector<Rigidbody*> _fighters;
};

void FixedStepWithCrowdOfFighters(benchmark::State& state) {
  benchmark::DoNotOptimize(BulletCounted);
  Battle battle;
  int step = 0;
  // Warm-up: the crowd meets, and Bullet's pools and our lists reach their steady size.
  for (; step < 500; ++step) battle.Step(step);

  bench::AllocationCounter allocations;
  for (auto _ : state) battle.Step(step++);
  allocations.ReportPerIteration(state);
  state.counters["fighters"] = static_cast<double>(battle.Fighters().size());
}

BENCHMARK(FixedStepWithCrowdOfFighters)->Unit(benchmark::kMillisecond);

// The same battle in raw Bullet with every default: the boxes (the building volumes without
// contact response), the same capsules upright on the same spots, the same run. Nothing of the
// physics service takes part.
class RawBattle {
 public:
  RawBattle() {
    _world.setGravity(btVector3(0, PhysicsWorld::DefaultGravity, 0));
    Box({0.0f, -0.5f, 0.0f}, {2 * ArenaHalf + 10, 1.0f, 2 * ArenaHalf + 10}, false);
    Box({0.0f, 1.5f, ArenaHalf}, {2 * ArenaHalf, 3.0f, 0.5f}, false);
    Box({0.0f, 1.5f, -ArenaHalf}, {2 * ArenaHalf, 3.0f, 0.5f}, false);
    Box({ArenaHalf, 1.5f, 0.0f}, {0.5f, 3.0f, 2 * ArenaHalf}, false);
    Box({-ArenaHalf, 1.5f, 0.0f}, {0.5f, 3.0f, 2 * ArenaHalf}, false);
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 0.785f;
      Box({std::cos(angle) * 15.0f, 1.0f, std::sin(angle) * 15.0f}, {3.0f, 2.0f, 3.0f}, true);
    }
    for (int row = 0; row < Rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        const Vector3 feet = Battle::FeetOf(row, column);
        btRigidBody::btRigidBodyConstructionInfo info(70.0f, nullptr, &_capsule, btVector3(0, 0, 0));
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(feet.x, feet.y + 0.9f, feet.z));
        auto body = std::make_unique<btRigidBody>(info);
        body->setAngularFactor(0);
        _world.addRigidBody(body.get());
        _bodies.push_back(std::move(body));
      }
    }
  }

  ~RawBattle() {
    for (auto& body : _bodies) _world.removeRigidBody(body.get());
    for (auto& box : _boxes) _world.removeCollisionObject(box.get());
  }

  RawBattle(const RawBattle&) = delete;
  RawBattle& operator=(const RawBattle&) = delete;

  void Step(int step) {
    for (auto& body : _bodies) {
      const btVector3& centre = body->getWorldTransform().getOrigin();
      const Vector3 heading = Battle::Heading({centre.x(), centre.y() - 0.9f, centre.z()}, step);
      body->setLinearVelocity(btVector3(heading.x, body->getLinearVelocity().y(), heading.z));
      body->activate();
    }
    _world.stepSimulation(0.02f, 0, 0.02f);
  }

 private:
  void Box(Vector3 position, Vector3 size, bool trigger) {
    auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
    auto box = std::make_unique<btCollisionObject>();
    box->setCollisionShape(shape.get());
    box->getWorldTransform().setIdentity();
    box->getWorldTransform().setOrigin(btVector3(position.x, position.y, position.z));
    if (trigger) box->setCollisionFlags(box->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    _world.addCollisionObject(box.get());
    _shapes.push_back(std::move(shape));
    _boxes.push_back(std::move(box));
  }

  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher{&_configuration};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
  btCapsuleShape _capsule{0.3f, 1.2f};
  std::vector<std::unique_ptr<btBoxShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _boxes;
  std::vector<std::unique_ptr<btRigidBody>> _bodies;
};

// The processor time this thread has used: the ratio below compares work done on one core, and
// stays meaningful on a machine busy with other work.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One step of ours and one of raw Bullet, alternately, in the same run; both crowds have met.
void FixedStepAgainstRawBullet(benchmark::State& state) {
  Battle battle;
  RawBattle raw;
  int step = 0;
  for (; step < 500; ++step) {
    battle.Step(step);
    raw.Step(step);
  }
  double ours = 0.0;
  double theirs = 0.0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    battle.Step(step);
    const double middle = ThreadSeconds();
    raw.Step(step);
    theirs += ThreadSeconds() - middle;
    ours += middle - start;
    ++step;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours * 1000.0 / steps;
  state.counters["raw_default_ms"] = theirs * 1000.0 / steps;
  state.counters["ratio"] = ours / theirs;
}

BENCHMARK(FixedStepAgainstRawBullet)->Unit(benchmark::kMillisecond)->Iterations(60);

void ThousandGroundRays(benchmark::State& state) {
  Battle battle;
  for (int step = 0; step < 100; ++step) battle.Step(step);
  const auto& fighters = battle.Fighters();
  // What Walker's ground snap casts: from one unit above the feet, straight down, layer 0 only.
  auto castAll = [&] {
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
      const Vector3 origin = fighters[static_cast<std::size_t>(i)]->Position() + Vector3(0.0f, 1.0f, 0.0f);
      hits += engine::physics::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, 2000.0f, 1u).has_value() ? 1 : 0;
    }
    return hits;
  };
  castAll();  // the broad phase's ray stack reaches its size

  bench::AllocationCounter allocations;
  int hits = 0;
  for (auto _ : state) hits += castAll();
  allocations.ReportPerIteration(state);
  state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}

BENCHMARK(ThousandGroundRays)->Unit(benchmark::kMicrosecond);

// The same 1,000 questions as the fighters ask them now: the static pieces under each spot.
void ThousandGroundQueries(benchmark::State& state) {
  Battle battle;
  for (int step = 0; step < 100; ++step) battle.Step(step);
  const auto& fighters = battle.Fighters();
  auto askAll = [&] {
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
      const Vector3 origin = fighters[static_cast<std::size_t>(i)]->Position() + Vector3(0.0f, 1.0f, 0.0f);
      hits += engine::physics::Physics::GroundBelow(origin, 2000.0f, 1u).has_value() ? 1 : 0;
    }
    return hits;
  };
  askAll();  // the ground grid is built

  bench::AllocationCounter allocations;
  int hits = 0;
  for (auto _ : state) hits += askAll();
  allocations.ReportPerIteration(state);
  state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}

BENCHMARK(ThousandGroundQueries)->Unit(benchmark::kMicrosecond);

// A fallen fighter goes back to its pool in the middle of a fight: its object is deactivated,
// and its body, its capsule and its weapon's trigger box leave the world. That must allocate
// nothing (a fight puts a fighter away every few seconds); bringing them back for the next map
// is a map build and is left out of the count.
void PutAwayAFighter(benchmark::State& state) {
  PhysicsWorld world;
  engine::Scene scene;
  auto& ground = scene.CreateObject("Ground").AddComponent<engine::physics::BoxCollider>();
  ground.SetSize({200.0f, 1.0f, 200.0f});
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  std::vector<GameObject*> fighters;
  for (int i = 0; i < 200; ++i) {
    GameObject& object = scene.CreateObject("Fighter");
    object.GetTransform().SetPosition({static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f});
    auto& capsule = object.AddComponent<engine::physics::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    auto& reach = object.AddComponent<engine::physics::BoxCollider>();
    reach.SetSize({0.6f, 0.6f, 1.2f});
    reach.SetCenter({0.0f, 1.0f, 0.8f});
    reach.SetIsTrigger(true);
    object.AddComponent<Rigidbody>().SetMass(70.0f);
    fighters.push_back(&object);
  }
  for (int step = 0; step < 50; ++step) world.FixedStep(0.02f);

  std::uint64_t made = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == fighters.size()) {
      state.PauseTiming();
      for (GameObject* fighter : fighters) fighter->SetActive(true);
      world.FixedStep(0.02f);
      next = 0;
      state.ResumeTiming();
    }
    const std::uint64_t before = bench::AllocationCounter::Count();
    fighters[next++]->SetActive(false);
    made += bench::AllocationCounter::Count() - before;
  }
  state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
  if (!bench::AllocationCounter::IsCounting()) state.SkipWithError("allocations are not being counted");
  if (made > 0) state.SkipWithError("putting a fighter away allocates");
}

BENCHMARK(PutAwayAFighter)->Unit(benchmark::kMicrosecond);

}  // namespace
