// The cost of a fight: a melee of real fighter templates on a flat map, registered in a fake
// game front's fighter table and driven by a scripted attacker (a whole frame: role updates,
// physics, animation), the physics step of the big melee against raw default Bullet on the
// same capsules, and a burst of 1,000 damage numbers followed by steady frames.

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btThreads.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/game/roles/FightField.h"
#include "bench/support/AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/roles/Role_HumanLike.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/FighterFronts.h"

namespace {

void* CountedAlloc(std::size_t size) { return ::operator new(size); }
void CountedFree(void* memory) { ::operator delete(memory); }
const bool BulletCounted = (btAlignedAllocSetCustom(CountedAlloc, CountedFree), true);

constexpr float FrameTime = 1.0f / 60.0f;
constexpr float Spacing = 1.0f;

using Identity = game::RoleData::IdentityType;
using Action = game::MyAnimatorManager_HumanLike::ActionType;
using Parameter = game::MyAnimatorManager_HumanLike::Parameter;

// The game as the fighters see it. A fighter that died stands up again with full hit points,
// so the melee stays the same size for as long as it is measured.
class BenchFront final : public testing_support::FighterFronts {
 public:
  void RemoveRole_CauseByRoleDead(int roleID) override {
    game::Role* role = Table.At(roleID);
    role->TheRoleData->HP = role->TheRoleData->MaxHP();
    ++Revived;
  }

  int Revived = 0;
};

// A scripted fighter: applies its hits, then swings its three attacks in turn with a pause
// between, dashing through the third, and between swings presses slowly toward the other side,
// so the packed blocks push against each other. What the real controls do each role update,
// without their choices.
class ScriptedFighter : public engine::Component {
  ENGINE_COMPONENT(ScriptedFighter)

 public:
  static constexpr float PressSpeed = 1.0f;

  game::Role_HumanLike* Fighter = nullptr;
  engine::Vector3 Front{0.0f, 0.0f, 1.0f};
  float Pause = 0.0f;
  int NextAttack = 0;

  void OnRoleUpdate(game::MyEvents::Objs objs) {
    const float deltaTime = game::MyEvents::SingleFloat(objs);
    bool attackIn = false;
    Fighter->HandleReceivedAttack(attackIn);
    game::MyAnimatorManager_HumanLike& animator = *Fighter->TheAnimatorManager();
    const Action action = animator.GetActionType();
    animator.ResetState();
    float speed = 0.0f;
    if (Fighter->TheRoleData->HP <= 0) {
      animator.SetPair(Parameter::layer_die, Parameter::die);
    } else if (action == Action::Attack_03 && Fighter->IsDash()) {
      Fighter->Attack_03(deltaTime);
    } else if ((Pause -= deltaTime) <= 0.0f && action == Action::Idle) {
      static constexpr Parameter Attacks[] = {Parameter::attack_01, Parameter::attack_02, Parameter::attack_03};
      animator.SetPair(Parameter::layer_attack, Attacks[NextAttack]);
      NextAttack = (NextAttack + 1) % 3;
      Pause = 1.2f;
    } else {
      animator.SetPair(Parameter::layer_move, Parameter::walk);
      speed = PressSpeed;
    }
    Fighter->TheWalker()->Walk(Front, speed, 0.0f);
  }

 protected:
  void OnEnable() override {
    game::MyEvents::Regist(game::MyEvents::EventKey::OnRoleUpdate,
                           game::MyEvents::CommonEvent::Bind<&ScriptedFighter::OnRoleUpdate>(this));
  }
  void OnDisable() override {
    game::MyEvents::Remove(game::MyEvents::EventKey::OnRoleUpdate,
                           game::MyEvents::CommonEvent::Bind<&ScriptedFighter::OnRoleUpdate>(this));
  }
};

// Two blocks of fighters facing each other across a gap narrower than a sword's reach.
class Melee {
 public:
  // `physicsThreads` above 0: the physics steps in Bullet's multithreaded world.
  Melee(int perSide, int columns, int physicsThreads = 0) : Physics(physicsThreads) {
    bench::PrepareFightTables();
    App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
    App->AddSystem(_templateLoads);
    App->AddSystem(Physics);
    App->AddSystem(_animation);
    _loader = &bench::AddFightField(App->GetScene());
    for (int i = 0; i < perSide; ++i) {
      const float x = (static_cast<float>(i % columns) - static_cast<float>(columns) * 0.5f) * Spacing;
      const float depth = static_cast<float>(i / columns) * Spacing;
      Place("Role_Militia", "Militia", Identity::Ally, {x, 0.0f, -0.8f - depth}, 1.0f);
      Place("Role_Bandit", "Bandit", Identity::Enemy, {x, 0.0f, 0.8f + depth}, -1.0f);
    }
    // Templates load and the fighters meet: pools, lists and Bullet reach their steady size.
    for (int i = 0; i < 240; ++i) Frame();
  }

  ~Melee() {
    App.reset();
    engine::TemplateLibrary::Clear();
    game::MyEvents::ResetForTests();
  }

  void Frame() {
    game::MyEvents::Call(game::MyEvents::EventKey::OnRoleUpdate, {game::MyEvents::Value(FrameTime)});
    App->RunFrame(FrameTime);
  }

  std::unique_ptr<engine::Application> App;
  engine::physics::PhysicsWorld Physics;
  BenchFront Front;
  std::vector<engine::Vector3> Positions;
  std::vector<float> Facings;

 private:
  // `facing`: +1 looks toward world +z, -1 toward -z.
  void Place(const std::string& key, const std::string& type, Identity identity, engine::Vector3 at, float facing) {
    auto* fighter = _loader->Get<game::Role_HumanLike>(key);
    if (fighter == nullptr) throw std::runtime_error(key + ": no fighter template");
    engine::GameObject& object = fighter->GetGameObject();
    object.GetTransform().SetPositionAndRotation(at, engine::math::FromEuler({0.0f, facing > 0 ? 0.0f : 180.0f, 0.0f}));
    auto& script = object.AddComponent<ScriptedFighter>();
    script.Fighter = fighter;
    script.Front = {0.0f, 0.0f, facing};
    Facings.push_back(facing);
    script.Pause = static_cast<float>(Front.Table.Count() % 7) * 0.15f;
    object.SetActive(true);
    const int id = static_cast<int>(Front.Table.Count()) + 1;
    fighter->Init(std::make_shared<game::RoleData>(type, 1, identity, 1 + id % 10, 1 + id % 10), id);
    Front.Table.Add(id, fighter);
    Positions.push_back(at);
    // The script alone drives this melee: the fighter's own control stands aside.
    game::MyEvents::Remove(game::MyEvents::EventKey::OnRoleUpdate,
                           game::MyEvents::CommonEvent::Bind<&game::Role_HumanLike::OnRoleUpdate>(fighter));
  }

  engine::TemplateLoadSystem _templateLoads;
  engine::animation::AnimationSystem _animation;
  game::MyPrefabLoader* _loader = nullptr;
};

void ReportFrames(benchmark::State& state, Melee& melee, const bench::AllocationCounter& allocations) {
  allocations.ReportPerIteration(state);
  state.counters["fighters"] = static_cast<double>(melee.Front.Table.Count());
  state.counters["revived"] = static_cast<double>(melee.Front.Revived);
}

void MeleeFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(BulletCounted);
  Melee melee(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bench::AllocationCounter allocations;
  for (auto _ : state) melee.Frame();
  ReportFrames(state, melee, allocations);
}
BENCHMARK(MeleeFrame)->Args({20, 20})->Args({780, 30})->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Raw Bullet with every default, holding the same capsules on the same ground, each pressing
// toward the other side at the scripted fighters' speed.
class RawBullet {
 public:
  RawBullet(const std::vector<engine::Vector3>& feet, const std::vector<float>& facings) : _facings(facings) {
    _world.setGravity(btVector3(0, -9.81f, 0));
    _groundShape = std::make_unique<btBoxShape>(btVector3(1000, 0.5f, 1000));
    btTransform ground;
    ground.setIdentity();
    ground.setOrigin(btVector3(0, -0.5f, 0));
    _ground = std::make_unique<btCollisionObject>();
    _ground->setCollisionShape(_groundShape.get());
    _ground->setWorldTransform(ground);
    _world.addCollisionObject(_ground.get());
    _capsule = std::make_unique<btCapsuleShape>(0.35f, 1.9f - 0.7f);
    for (const engine::Vector3& at : feet) {
      btTransform start;
      start.setIdentity();
      start.setOrigin(btVector3(at.x, at.y + 0.95f, at.z));
      btRigidBody::btRigidBodyConstructionInfo info(70.0f, nullptr, _capsule.get(), btVector3(0, 0, 0));
      info.m_startWorldTransform = start;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0);
      _world.addRigidBody(body.get());
      _bodies.push_back(std::move(body));
    }
  }
  ~RawBullet() {
    for (auto& body : _bodies) _world.removeRigidBody(body.get());
    _world.removeCollisionObject(_ground.get());
  }
  void Step() {
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
      btRigidBody& body = *_bodies[i];
      body.setLinearVelocity(btVector3(0, body.getLinearVelocity().y(), _facings[i] * ScriptedFighter::PressSpeed));
      body.activate();
    }
    _world.stepSimulation(0.02f, 0, 0.02f);
  }

 private:
  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher{&_configuration};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
  std::unique_ptr<btBoxShape> _groundShape;
  std::unique_ptr<btCollisionObject> _ground;
  std::unique_ptr<btCapsuleShape> _capsule;
  std::vector<std::unique_ptr<btRigidBody>> _bodies;
  std::vector<float> _facings;
};

template <class Step>
double SecondsPerStep(Step step, int steps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

// The threads Bullet's parallel loops really run on, under the scheduler a world set: a Bullet
// built without BT_THREADSAFE (Debian's) runs every loop on the calling thread, whatever the
// scheduler says.
int ThreadsBulletRuns() {
  struct Recorder final : btIParallelForBody {
    void forLoop(int, int) const override {
      const std::lock_guard<std::mutex> lock(Guard);
      Threads.insert(std::this_thread::get_id());
    }
    mutable std::mutex Guard;
    mutable std::set<std::thread::id> Threads;
  };
  Recorder recorder;
  for (int round = 0; round < 20 && recorder.Threads.size() < 2; ++round) btParallelFor(0, 4096, 1, recorder);
  return static_cast<int>(recorder.Threads.size());
}

// The fixed step of the 1,560-fighter melee, as a ratio to raw default Bullet in the same run;
// the argument is the number of physics threads (0: the game's single-threaded world).
void MeleePhysicsStepAgainstRawBullet(benchmark::State& state) {
  benchmark::DoNotOptimize(BulletCounted);
  Melee melee(780, 30, static_cast<int>(state.range(0)));
  RawBullet raw(melee.Positions, melee.Facings);
  for (int i = 0; i < 240; ++i) raw.Step();
  double ours = 0.0;
  double theirs = 0.0;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    ours += SecondsPerStep([&] { melee.Physics.FixedStep(0.02f); }, 5);
    state.PauseTiming();
    theirs += SecondsPerStep([&] { raw.Step(); }, 5);
    state.ResumeTiming();
  }
  state.counters["ours_ms"] = ours * 1000.0 / static_cast<double>(state.iterations());
  state.counters["raw_default_ms"] = theirs * 1000.0 / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / theirs;
  // The case is named for the threads it asked for; the label says how many ran.
  const int asked = static_cast<int>(state.range(0));
  const int ran = ThreadsBulletRuns();
  state.counters["threads_ran"] = ran;
  if (asked > 0 && ran < asked) state.SetLabel(std::to_string(asked) + " physics threads asked, " + std::to_string(ran) + " ran");
}
BENCHMARK(MeleePhysicsStepAgainstRawBullet)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(40);

// 1,000 hits land in one frame, each showing a damage number; then the numbers fly and expire.
void DamageNumberBurstThenSteady(benchmark::State& state) {
  benchmark::DoNotOptimize(BulletCounted);
  Melee melee(20, 20);
  std::vector<game::Role*> targets;
  for (const auto& [id, role] : melee.Front.Table) targets.push_back(role);
  auto burst = [&] {
    for (int i = 0; i < 1000; ++i) targets[static_cast<std::size_t>(i) % targets.size()]->ShowJumpNumber(i);
  };
  burst();  // the pool grows to its size once
  for (int i = 0; i < 30; ++i) melee.Frame();
  bench::AllocationCounter burstAllocations;
  burst();
  const double burstCount = static_cast<double>(burstAllocations.Allocations());
  for (int i = 0; i < 30; ++i) melee.Frame();
  bench::AllocationCounter allocations;
  for (auto _ : state) melee.Frame();
  allocations.ReportPerIteration(state);
  state.counters["burst_allocs"] = burstCount;
}
BENCHMARK(DamageNumberBurstThenSteady)->Unit(benchmark::kMillisecond);

}  // namespace
