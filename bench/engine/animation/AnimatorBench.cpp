// A battle's worth of humanoid animators advancing one frame, the way fighters drive them:
// each role update clears the 16 bool parameters and sets one group and one action. The mix
// cycles through running, attacking, defending and idling, so events fire and states change.
// Steady frames must allocate nothing.

#include <benchmark/benchmark.h>

#include <array>
#include <utility>
#include <vector>
#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"

namespace {

using engine::GameObject;
using engine::animation::AnimationSystem;
using engine::animation::Animator;

constexpr std::array<const char*, 16> BoolParameters = {
    "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle", "walk", "run",
    "attack_01",    "attack_02",    "attack_03", "defend",     "defendHit",    "die",  "getHit", "getUp"};

struct Request {
  const char* Group;
  const char* Action;
};
constexpr std::array<Request, 6> Requests = {{{"layer_move", "run"},
                                              {"layer_attack", "attack_01"},
                                              {"layer_move", "idle"},
                                              {"layer_defend", "defend"},
                                              {"layer_attack", "attack_03"},
                                              {"layer_attack", "attack_02"}}};

// Listens to the combat events like a fighter does.
class Fighter : public engine::Component {
  ENGINE_COMPONENT(Fighter)

 public:
  int Hits = 0;
  bool Dashing = false;
  void Hit() { ++Hits; }
  void MoveStart() { Dashing = true; }
  void MoveStop() { Dashing = false; }

 protected:
  void Awake() override {
    Animator& animator = *GetComponent<Animator>();
    animator.AddEventListener("AnimationEvent_Attack_01", this, &Fighter::Hit);
    animator.AddEventListener("AnimationEvent_Attack_02", this, &Fighter::Hit);
    animator.AddEventListener("AnimationEvent_Attack_03_MoveStart", this, &Fighter::MoveStart);
    animator.AddEventListener("AnimationEvent_Attack_03_MoveStop", this, &Fighter::MoveStop);
  }
};

void BuildFighter(GameObject& root) {
  GameObject& body = root.CreateChild("Body");
  GameObject& torso = body.CreateChild("Torso");
  torso.CreateChild("Head");
  torso.CreateChild("Arm_L").CreateChild("Hand_L");
  torso.CreateChild("Arm_R").CreateChild("Hand_R");
  body.CreateChild("Leg_L");
  body.CreateChild("Leg_R");
  // The fighter's parts are made before its components wake, as a template load does.
  root.AddComponent<Animator>().SetControllerPath("Animators/Humanoid");
  root.AddComponent<Fighter>();
}

// The names resolved once, as a fighter keeps them.
struct RoleParameters {
  RoleParameters() {
    for (const char* name : BoolParameters) Bools.emplace_back(name);
    for (const Request& request : Requests) Picks.push_back({Animator::ParameterId(request.Group), Animator::ParameterId(request.Action)});
  }
  std::vector<Animator::ParameterId> Bools;
  std::vector<std::pair<Animator::ParameterId, Animator::ParameterId>> Picks;
};

struct Battle {
  explicit Battle(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject& fighter = scene.CreateObject("Fighter");
      BuildFighter(fighter);
      animators.push_back(fighter.GetComponent<Animator>());
    }
  }
  void RoleUpdates(std::uint64_t frame) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
      Animator& animator = *animators[i];
      for (const Animator::ParameterId& parameter : parameters.Bools) animator.SetBool(parameter, false);
      // Each fighter changes its request every half second, offset from its neighbours.
      const auto& [group, action] = parameters.Picks[((frame + i * 7) / 30) % parameters.Picks.size()];
      animator.SetBool(group, true);
      animator.SetBool(action, true);
    }
  }

  // A battle without the humanoid controller would time empty animators.
  bool Ready(benchmark::State& state) const {
    if (!animators.empty() && animators.front()->Controller() != nullptr) return true;
    state.SkipWithError("the animators have no controller: Animators/Humanoid did not load");
    return false;
  }

  RoleParameters parameters;
  AnimationSystem system;
  engine::Scene scene;
  std::vector<Animator*> animators;
};

void AnimatorsAdvanceOneFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  if (!battle.Ready(state)) return;
  std::uint64_t frame = 0;
  for (; frame < 120; ++frame) {  // warm-up: every state and event has been met once
    battle.RoleUpdates(frame);
    battle.system.Animate(1.0f / 60.0f);
  }
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    state.PauseTiming();
    battle.RoleUpdates(frame++);
    state.ResumeTiming();
    battle.system.Animate(1.0f / 60.0f);
  }
  allocations.ReportPerIteration(state);
  state.counters["animators"] = static_cast<double>(battle.system.AnimatorCount());
}

void RoleParametersAndAnimation(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  if (!battle.Ready(state)) return;
  std::uint64_t frame = 0;
  for (; frame < 120; ++frame) {
    battle.RoleUpdates(frame);
    battle.system.Animate(1.0f / 60.0f);
  }
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    battle.RoleUpdates(frame++);
    battle.system.Animate(1.0f / 60.0f);
  }
  allocations.ReportPerIteration(state);
  state.counters["animators"] = static_cast<double>(battle.system.AnimatorCount());
}

// One parameter set by name, the call a role update makes 18 times per fighter.
void SetOneBoolByName(benchmark::State& state) {
  Battle battle(1);
  if (!battle.Ready(state)) return;
  Animator& animator = *battle.animators.front();
  bool value = false;
  for (auto _ : state) {
    animator.SetBool("attack_02", value);
    value = !value;
  }
  benchmark::DoNotOptimize(animator.GetBool("attack_02"));
}

// The same set by a name resolved once.
void SetOneBoolById(benchmark::State& state) {
  Battle battle(1);
  if (!battle.Ready(state)) return;
  Animator& animator = *battle.animators.front();
  const Animator::ParameterId attack("attack_02");
  bool value = false;
  for (auto _ : state) {
    animator.SetBool(attack, value);
    value = !value;
  }
  benchmark::DoNotOptimize(animator.GetBool(attack));
}

BENCHMARK(SetOneBoolByName);
BENCHMARK(SetOneBoolById);
BENCHMARK(AnimatorsAdvanceOneFrame)->Arg(1560)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoleParametersAndAnimation)->Arg(1560)->Unit(benchmark::kMicrosecond);

}  // namespace
