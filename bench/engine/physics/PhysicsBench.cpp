// The physics cost of a battle: one fixed step with 1,560 capsule fighters running on a ground
// plane inside walls (with a few building volumes), and 1,000 ground rays like the fighters'
// ground snap. Both must allocate nothing per step in steady state. Bullet's own allocations are
// routed through operator new so the counter sees them too.

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cmath>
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
        const Vector3 feet((column - Columns / 2) * Spacing + 0.3f, 0.0f, (row - Rows / 2) * Spacing + 0.3f);
        _fighters.push_back(&Fighter(feet));
      }
    }
  }

  // Every fighter runs towards the centre and around it, as a melee does; the direction turns
  // with the step so contacts keep changing.
  void Run(int step) {
    const float turn = static_cast<float>(step) * 0.01f;
    for (Rigidbody* body : _fighters) {
      const Vector3 at = body->Position();
      Vector3 heading(-at.x + at.z * std::cos(turn), 0.0f, -at.z - at.x * std::sin(turn));
      const float length = glm::length(heading);
      heading = length > 1e-3f ? heading * (3.0f / length) : Vector3(0.0f);
      body->SetVelocity({heading.x, body->Velocity().y, heading.z});
    }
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

}  // namespace
