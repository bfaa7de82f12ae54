// Two sides under computer control on a flat field, real fighter templates in a fake game
// front's fighter table: a 20-against-20 battle timed frame by frame until one side has fallen
// (first, median and worst frame, allocations per frame), and the steady frames of battles of
// 40 to 3,120 fighters, where the fallen stand up again so the size stays the same (the
// fighters' decisions, the rest of the frame and the physics steps within it apart).

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/game/roles/FightField.h"
#include "bench/support/AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/base/FrameSystem.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/roles/NPC_HumanLike.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/FighterFronts.h"

namespace {

void* CountedAlloc(std::size_t size) { return ::operator new(size); }
void CountedFree(void* memory) { ::operator delete(memory); }
const bool BulletCounted = (btAlignedAllocSetCustom(CountedAlloc, CountedFree), true);

constexpr float FrameTime = 1.0f / 60.0f;
constexpr float Spacing = 1.2f;
// The two fronts start this far apart, so the sides run to meet before they fight.
constexpr float Gap = 8.0f;

using Identity = game::RoleData::IdentityType;

// The game as the fighters see it. Removing a fallen fighter either gives it back to its pool
// as the game manager does, or (a steady battle) stands it up again with full hit points.
class BattleGame final : public testing_support::FighterFronts {
 public:
  explicit BattleGame(bool revive) : _revive(revive) {}
  void RemoveRole_CauseByRoleDead(int roleID) override {
    game::Role* role = Table.At(roleID);
    ++Removed;
    if (_revive) {
      role->TheRoleData->HP = role->TheRoleData->MaxHP();
      role->GetComponent<engine::animation::Animator>()->Play("idle");
      return;
    }
    role->ResetState();
    role->GetComponent<game::MyObject>()->Release_MyObject();
    Table.Remove(roleID);
  }

  int Removed = 0;

 private:
  bool _revive;
};

// The time spent in the physics step: one clock runs its fixed step just before the physics
// world's, the other just after.
struct StepTime {
  std::chrono::steady_clock::time_point Began;
  std::chrono::steady_clock::duration Total{};
};

class StepClock final : public engine::FrameSystem {
 public:
  StepClock(StepTime& time, bool ends) : _time(time), _ends(ends) {}
  void FixedStep(float /*step*/) override {
    const auto now = std::chrono::steady_clock::now();
    if (_ends) _time.Total += now - _time.Began;
    else _time.Began = now;
  }

 private:
  StepTime& _time;
  bool _ends;
};

class Battle {
 public:
  Battle(int perSide, int columns, bool revive) : Front(revive) {
    bench::PrepareFightTables();
    App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
    App->AddSystem(_templateLoads);
    App->AddSystem(_physicsBegins);
    App->AddSystem(_physics);
    App->AddSystem(_physicsEnds);
    App->AddSystem(_animation);
    _loader = &bench::AddFightField(App->GetScene());
    WarmPools(perSide);
    for (int i = 0; i < perSide; ++i) {
      const float x = (static_cast<float>(i % columns) - static_cast<float>(columns) * 0.5f) * Spacing;
      const float depth = static_cast<float>(i / columns) * Spacing;
      Place("Role_Militia", "Militia", Identity::Ally, {x, 0.0f, -Gap * 0.5f - depth}, 0.0f);
      Place("Role_Bandit", "Bandit", Identity::Enemy, {x, 0.0f, Gap * 0.5f + depth}, 180.0f);
    }
  }

  ~Battle() {
    App.reset();
    engine::TemplateLibrary::Clear();
    game::MyEvents::ResetForTests();
  }

  // The hit points of every fighter on the field, summed.
  long long HitPoints() const {
    long long total = 0;
    for (const auto& [id, role] : Front.Table) total += role != nullptr && role->TheRoleData ? role->TheRoleData->HP : 0;
    return total;
  }

  void Frame() {
    const auto start = std::chrono::steady_clock::now();
    game::MyEvents::Call(game::MyEvents::EventKey::OnRoleUpdate, {game::MyEvents::Value(FrameTime)});
    const auto decided = std::chrono::steady_clock::now();
    App->RunFrame(FrameTime);
    RoleUpdateTime += decided - start;
    EngineFrameTime += std::chrono::steady_clock::now() - decided;
  }

  // The fighters' own decisions (the role update event) and the rest of the frame (physics,
  // animation events with the attacks' scans, animation), summed over the frames run.
  std::chrono::steady_clock::duration RoleUpdateTime{};
  std::chrono::steady_clock::duration EngineFrameTime{};
  // The physics steps' part of EngineFrameTime.
  StepTime PhysicsTime;

  // True while both sides have a fighter with hit points left.
  bool BothSidesStand() const {
    bool allies = false;
    bool enemies = false;
    for (const auto& [id, role] : Front.Table) {
      if (role->TheRoleData->HP <= 0) continue;
      (role->TheRoleData->TheIdentityType == Identity::Enemy ? enemies : allies) = true;
    }
    return allies && enemies;
  }

  std::unique_ptr<engine::Application> App;
  BattleGame Front;

 private:
  // Pools hold what a battle of this size uses at once (fighters, weapons, damage numbers), as
  // in a game that has played a while.
  void WarmPools(int perSide) {
    std::vector<game::MyObject*> taken;
    const auto take = [&](const std::string& key, int count) {
      for (int i = 0; i < count; ++i) taken.push_back(_loader->Get<game::MyObject>(key));
    };
    take("JumpNumber", perSide * 8);
    take("Sword_01", perSide * 2);
    take("Shield_01", perSide * 2);
    for (game::MyObject* object : taken) object->Release_MyObject();
  }

  void Place(const std::string& key, const std::string& type, Identity identity, engine::Vector3 at, float yaw) {
    auto* fighter = _loader->Get<game::NPC_HumanLike>(key);
    if (fighter == nullptr) throw std::runtime_error(key + ": the template has no NPC_HumanLike");
    engine::GameObject& object = fighter->GetGameObject();
    object.GetTransform().SetPositionAndRotation(at, engine::math::FromEuler({0.0f, yaw, 0.0f}));
    object.SetActive(true);
    const int id = static_cast<int>(Front.Table.Count()) + 1;
    fighter->Init(std::make_shared<game::RoleData>(type, 1, identity, 1, 1), id);
    Front.Table.Add(id, fighter);
  }

  engine::TemplateLoadSystem _templateLoads;
  StepClock _physicsBegins{PhysicsTime, false};
  engine::physics::PhysicsWorld _physics;
  StepClock _physicsEnds{PhysicsTime, true};
  engine::animation::AnimationSystem _animation;
  game::MyPrefabLoader* _loader = nullptr;
};

double Milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// One whole battle per iteration, each frame timed on its own.
void NpcBattleUntilOneSideFalls(benchmark::State& state) {
  benchmark::DoNotOptimize(BulletCounted);
  constexpr int MaxFrames = 60 * 300;
  std::vector<double> frames;
  frames.reserve(MaxFrames);
  double firstFrame = 0.0;
  std::uint64_t allocations = 0;
  std::uint64_t framesAllocating = 0;
  int removed = 0;
  for (auto _ : state) {
    // Manual time: the set-up of each battle is not counted.
    Battle battle(static_cast<int>(state.range(0)), 10, false);
    frames.clear();
    const auto battleStart = std::chrono::steady_clock::now();
    while (battle.BothSidesStand() && static_cast<int>(frames.size()) < MaxFrames) {
      const std::uint64_t before = bench::AllocationCounter::Count();
      const auto start = std::chrono::steady_clock::now();
      battle.Frame();
      frames.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
      const std::uint64_t made = bench::AllocationCounter::Count() - before;
      allocations += made;
      framesAllocating += made > 0 ? 1 : 0;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - battleStart).count());
    if (battle.BothSidesStand()) state.SkipWithError("the battle did not end within five minutes of game time");
    removed += battle.Front.Removed;
  }
  if (frames.empty()) return;
  firstFrame = frames.front();
  std::vector<double> sorted(frames.begin(), frames.end());
  std::sort(sorted.begin(), sorted.end());
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["first_ms"] = firstFrame;
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["max_ms"] = sorted.back();
  state.counters["max_at_frame"] =
      static_cast<double>(std::max_element(frames.begin(), frames.end()) - frames.begin() + 1);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (static_cast<double>(frames.size()) * iterations);
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating) / iterations;
  state.counters["removed"] = static_cast<double>(removed) / iterations;
}
BENCHMARK(NpcBattleUntilOneSideFalls)->Arg(20)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Steady frames of a battle that keeps its size: the first frame (every fighter searches for its
// nearest enemy, the physics meets every body's contacts for the first time) is reported apart
// from the frames that follow, with its role update on its own.
void NpcBattleSteadyFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(BulletCounted);
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  const auto start = std::chrono::steady_clock::now();
  battle.Frame();
  const double firstFrame = Milliseconds(std::chrono::steady_clock::now() - start);
  const double firstRoleUpdate = Milliseconds(battle.RoleUpdateTime);
  // The sides meet and every pool and list reaches its size.
  const long long hitPointsBefore = battle.HitPoints();
  const int removedBefore = battle.Front.Removed;
  for (int i = 0; i < 180; ++i) battle.Frame();
  battle.RoleUpdateTime = battle.EngineFrameTime = battle.PhysicsTime.Total = {};
  bench::AllocationCounter allocations;
  for (auto _ : state) battle.Frame();
  allocations.ReportPerIteration(state);
  const double frames = static_cast<double>(state.iterations());
  state.counters["role_update_ms"] = Milliseconds(battle.RoleUpdateTime) / frames;
  state.counters["rest_of_frame_ms"] = Milliseconds(battle.EngineFrameTime) / frames;
  state.counters["physics_ms"] = Milliseconds(battle.PhysicsTime.Total) / frames;
  state.counters["fighters"] = static_cast<double>(battle.Front.Table.Count());
  // The frame's cost per fighter, in microseconds: flat from 40 fighters to 3,120 when the cost
  // of a crowd grows linearly with it.
  state.counters["us_per_fighter"] =
      Milliseconds(battle.RoleUpdateTime + battle.EngineFrameTime) * 1000.0 / (frames * static_cast<double>(battle.Front.Table.Count()));
  state.counters["first_ms"] = firstFrame;
  state.counters["first_role_update_ms"] = firstRoleUpdate;
  state.counters["removed"] = static_cast<double>(battle.Front.Removed);
  // A battle in which nobody hurts anybody measures walking, not fighting.
  if (battle.HitPoints() == hitPointsBefore && battle.Front.Removed == removedBefore) {
    state.SkipWithError("no fighter was hurt: nobody could attack");
  }
}
// 40, 200, 400, 780, 1,560 and 3,120 fighters, the two sides in blocks of about the same shape.
BENCHMARK(NpcBattleSteadyFrame)
    ->Args({20, 10})
    ->Args({100, 10})
    ->Args({200, 20})
    ->Args({390, 20})
    ->Args({780, 30})
    ->Args({1560, 40})
    ->Unit(benchmark::kMillisecond);

// The nearest-enemy search alone, on the steady battle's field once the sides have met (the
// fallen lying among the living): each iteration every fighter searches once, against the grid
// built for the frame, and (second argument 1) the same searches as a plain walk over the whole
// table, for comparison. The cost of a search follows how far its answer is (deep in a block the
// other side is far), not the size of the crowd.
void NearestEnemySearch(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  for (int i = 0; i < 181; ++i) battle.Frame();
  const game::RoleTable& table = battle.Front.Table;
  std::vector<game::Role*> fighters;
  for (const auto& [id, role] : table) fighters.push_back(role);
  const bool walk = state.range(2) != 0;
  const auto walkedNearest = [&table](const game::Role& seeker) {
    game::Role* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [id, role] : table) {
      if (role == nullptr || !seeker.IsAttackTarget(*role) || role->TheRoleData->HP <= 0) continue;
      const float distance = seeker.Distance(*role);
      if (best == nullptr || distance < bestDistance) {
        best = role;
        bestDistance = distance;
      }
    }
    return best;
  };
  std::size_t found = 0;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    for (game::Role* fighter : fighters) {
      found += (walk ? walkedNearest(*fighter) : fighter->FindNearestEnemy(table)) != nullptr ? 1 : 0;
    }
  }
  allocations.ReportPerIteration(state);
  state.counters["fighters"] = static_cast<double>(fighters.size());
  state.counters["searches_per_s"] =
      benchmark::Counter(static_cast<double>(fighters.size()), benchmark::Counter::kIsIterationInvariantRate);
  if (found == 0) state.SkipWithError("no fighter found an enemy");
}
// 40 to 3,120 fighters in the steady battle's blocks; the walk at 40 and 780 (it grows with the
// square of the crowd).
BENCHMARK(NearestEnemySearch)
    ->Args({20, 10, 0})
    ->Args({100, 10, 0})
    ->Args({390, 20, 0})
    ->Args({1560, 40, 0})
    ->Args({20, 10, 1})
    ->Args({390, 20, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
