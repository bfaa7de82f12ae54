// The shipped humanoid controller, driven the way the fighters drive it: every role update
// clears the 16 bool parameters and sets one group parameter and one action parameter.

#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::animation::AnimationClip;
using engine::animation::Animator;
using engine::animation::AnimatorController;
using testing::UnorderedElementsAreArray;
using testing_support::LogCapture;

namespace {

// The first five names are the groups that GroupOf picks from, the other eleven the actions.
// Request clears every name in this list, so a bool missing here would stay set from one request
// to the next.
const std::vector<std::string> BoolParameters = {
    "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle", "walk", "run",
    "attack_01",    "attack_02",    "attack_03", "defend",     "defendHit",    "die",  "getHit", "getUp"};

// Eleven of these states share their name with an action parameter. "dieStay" has none: it is
// reached when "die" has played through.
const std::vector<std::string> StateNames = {"idle",      "walk",      "run",    "attack_01", "attack_02", "attack_03",
                                             "defend",    "defendHit", "getHit", "die",       "dieStay",   "getUp"};

// The box humanoid's bones, as the fighter templates build them.
const std::vector<std::string> Skeleton = {"Body",          "Body/Torso",           "Body/Torso/Head",
                                           "Body/Torso/Arm_L", "Body/Torso/Arm_L/Hand_L", "Body/Torso/Arm_R",
                                           "Body/Torso/Arm_R/Hand_R", "Body/Leg_L",  "Body/Leg_R"};

// The action parameters the fighters request, each with its group; "" requests nothing.
const std::vector<std::string> Requests = {"",          "idle",   "walk",      "run",    "attack_01", "attack_02",
                                           "attack_03", "defend", "defendHit", "getHit", "die"};

// Maps an action to the group bool that goes with it. The prefix tests let "attack_02" give
// "layer_attack" and "defendHit" give "layer_defend". Anything unmatched falls through to
// "layer_die", so a new action needs its own line here, and Request returns before asking about an
// empty one.
std::string GroupOf(const std::string& action) {
  if (action == "idle" || action == "walk" || action == "run") return "layer_move";
  if (action.starts_with("attack")) return "layer_attack";
  if (action.starts_with("defend")) return "layer_defend";
  if (action == "getHit") return "layer_getHit";
  return "layer_die";
}

// Builds the tree path by path. For "Body/Torso/Arm_L" the last slash is at 10, so the parent is
// found as "Body/Torso" and the child is named "Arm_L"; "Body" has no slash and goes under the
// root. Skeleton must list each parent before its children, because the found parent is used
// without a null check.
void BuildSkeleton(GameObject& root) {
  for (const std::string& path : Skeleton) {
    const auto slash = path.rfind('/');
    GameObject* parent = slash == std::string::npos ? &root : root.Find(path.substr(0, slash));
    parent->CreateChild(path.substr(slash == std::string::npos ? 0 : slash + 1));
  }
}

// Each test gets a fresh scene with one hero. The members depend on each other in the order they
// are declared: the hero is made in the scene and the animator is added to the hero.
class HumanoidController : public testing::Test {
 protected:
  HumanoidController() {
    // The bones are in place before the controller is set, so they can be found whenever the
    // animator looks for them.
    BuildSkeleton(hero);
    animator.SetControllerPath("Animators/Humanoid");
  }

  // What a role update does: clear all, then the group, then the action.
  void Request(const std::string& action) {
    for (const std::string& name : BoolParameters) animator.SetBool(name, false);
    // An empty action leaves all 16 bools false, which is how the tests ask for nothing.
    if (action.empty()) return;
    animator.SetBool(GroupOf(action), true);
    animator.SetBool(action, true);
  }
  // The name must be a state of layer 0, since the index found is used unchecked.
  float ClipLength(const std::string& state) const {
    const AnimatorController& controller = *animator.Controller();
    return controller.Layers()[0].States[controller.FindState(0, state)].Clip->Length();
  }

  engine::Scene scene;
  GameObject& hero = scene.CreateObject("Hero");
  Animator& animator = hero.AddComponent<Animator>();
};

TEST_F(HumanoidController, HasTheSixteenBoolParametersAndTheTwelveStates) {
  const AnimatorController& controller = *animator.Controller();
  std::vector<std::string> parameters;
  for (const auto& parameter : controller.Parameters()) {
    EXPECT_EQ(parameter.Type, engine::animation::ParameterType::Bool) << parameter.Name;
    parameters.push_back(parameter.Name);
  }
  // The match ignores order but pairs the names one to one, so a missing, extra or doubled name
  // fails.
  EXPECT_THAT(parameters, UnorderedElementsAreArray(BoolParameters));
  std::vector<std::string> states;
  for (const auto& state : controller.Layers()[0].States) states.push_back(state.Name);
  EXPECT_THAT(states, UnorderedElementsAreArray(StateNames));
  EXPECT_EQ(animator.CurrentStateName(), "idle");
}

struct StepCase {
  std::string From;
  std::string Request;
  std::string Expected;
};

// GoogleTest finds this overload through the type's namespace and prints a failing case as, say,
// "idle + walk -> walk".
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.From << " + " << c.Request << " -> " << c.Expected; }

// One role update's request, seen in the next animation step of a state that has just begun.
std::vector<StepCase> StepTable() {
  const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
      // request:   none         idle         walk    run    attack_01    attack_02    attack_03    defend     defendHit    getHit    die
      {"idle", {"idle", "idle", "walk", "run", "attack_01", "attack_02", "attack_03", "defend", "idle", "getHit", "die"}},
      {"walk", {"walk", "idle", "walk", "run", "attack_01", "attack_02", "attack_03", "defend", "walk", "getHit", "die"}},
      {"run", {"run", "idle", "walk", "run", "attack_01", "attack_02", "attack_03", "defend", "run", "getHit", "die"}},
      {"defend", {"defend", "idle", "walk", "run", "attack_01", "attack_02", "attack_03", "defend", "defendHit", "getHit", "die"}},
      // Hit reactions play out against standing still, and a block against holding the shield.
      {"defendHit", {"defendHit", "defendHit", "walk", "run", "attack_01", "attack_02", "attack_03", "defendHit", "defendHit", "getHit", "die"}},
      {"getHit", {"getHit", "getHit", "walk", "run", "attack_01", "attack_02", "attack_03", "defend", "getHit", "getHit", "die"}},
  };
  std::vector<StepCase> cases;
  for (const auto& [from, expected] : rows) {
    // Column i of a row belongs to Requests[i], so each row needs exactly as many entries as
    // Requests, in the same order. Six rows of eleven give 66 cases, and the six locked states
    // below add 66 more.
    for (std::size_t i = 0; i < Requests.size(); ++i) cases.push_back({from, Requests[i], expected[i]});
  }
  // Attacks, dying, lying dead and getting up take no request while they play.
  for (const char* locked : {"attack_01", "attack_02", "attack_03", "die", "dieStay", "getUp"}) {
    for (const std::string& request : Requests) cases.push_back({locked, request, locked});
  }
  return cases;
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HumanoidSteps : public HumanoidController, public testing::WithParamInterface<StepCase> {};

TEST_P(HumanoidSteps, RequestLeadsToTheExpectedState) {
  animator.Play(GetParam().From);
  Request(GetParam().Request);
  // One short step shows only what the request itself causes. An attack lasts at least 0.5
  // seconds, about 30 such steps, so its end cannot be mistaken for an answer to the request.
  animator.Advance(1.0f / 60.0f);
  EXPECT_EQ(animator.CurrentStateName(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, HumanoidSteps, testing::ValuesIn(StepTable()),
                         [](const testing::TestParamInfo<StepCase>& testInfo) {
                           // Test names cannot hold an empty part usefully, so no request is
                           // spelled out, as in "idle_nothing".
                           return testInfo.param.From + "_" + (testInfo.param.Request.empty() ? "nothing" : testInfo.param.Request);
                         });

struct PlayOutCase {
  std::string From;
  std::string Held;  // requested in every update while the state plays
  std::string Next;  // the state it gives way to, once its clip has played through
};

void PrintTo(const PlayOutCase& c, std::ostream* out) { *out << c.From << " holding " << c.Held << " -> " << c.Next; }

class HumanoidPlayOut : public HumanoidController, public testing::WithParamInterface<PlayOutCase> {};

TEST_P(HumanoidPlayOut, StatePlaysThroughItsClipThenGivesWay) {
  const float step = 1.0f / 60.0f;
  animator.Play(GetParam().From);
  float elapsed = 0.0f;
  float previous = 0.0f;
  // If nothing changes within 10 seconds, this stays the starting state. For "getHit" held, where
  // the same name is also the right answer, the upper bound on the elapsed time below is what
  // catches a missing replay.
  std::string next = GetParam().From;
  // Stops at the first change of state, or at a restart of the same one.
  while (elapsed < 10.0f) {
    Request(GetParam().Held);
    animator.Advance(step);
    elapsed += step;
    // A replay keeps the state's name, so it shows only as a normalized time smaller than in the
    // step before.
    if (animator.CurrentStateName() != GetParam().From || animator.NormalizedTime() < previous) {
      next = animator.CurrentStateName();
      break;
    }
    previous = animator.NormalizedTime();
  }
  EXPECT_EQ(next, GetParam().Next);
  // The small allowance covers the rounding of many added float steps. For a clip of 0.5 seconds
  // the change must come between about 0.5 and 0.55 seconds, the three extra steps leaving room
  // for the change to be noticed.
  EXPECT_GE(elapsed + 1e-4f, ClipLength(GetParam().From));
  EXPECT_LE(elapsed, ClipLength(GetParam().From) + 3 * step);
}

INSTANTIATE_TEST_SUITE_P(Table, HumanoidPlayOut,
                         testing::Values(PlayOutCase{"attack_01", "", "idle"}, PlayOutCase{"attack_02", "", "idle"},
                                         PlayOutCase{"attack_03", "", "idle"},
                                         PlayOutCase{"attack_01", "die", "die"},  // death waits for the swing
                                         PlayOutCase{"getHit", "", "idle"}, PlayOutCase{"getHit", "idle", "idle"},
                                         PlayOutCase{"getHit", "getHit", "getHit"},  // hit again: replays
                                         PlayOutCase{"defendHit", "defend", "defend"},
                                         PlayOutCase{"defendHit", "defendHit", "defend"},
                                         PlayOutCase{"defendHit", "", "idle"}, PlayOutCase{"die", "die", "dieStay"},
                                         PlayOutCase{"die", "", "dieStay"}, PlayOutCase{"getUp", "", "idle"}),
                         [](const testing::TestParamInfo<PlayOutCase>& testInfo) {
                           return testInfo.param.From + "_holding_" + (testInfo.param.Held.empty() ? "nothing" : testInfo.param.Held);
                         });

TEST_F(HumanoidController, DeadFighterStaysDownWhileDeathKeepsBeingRequested) {
  animator.Play("dieStay");
  // 600 frames are ten seconds of play. The assertion stops at the first frame that leaves the
  // state, for instance by starting "die" over.
  for (int frame = 0; frame < 600; ++frame) {
    Request("die");
    animator.Advance(1.0f / 60.0f);
    ASSERT_EQ(animator.CurrentStateName(), "dieStay") << "frame " << frame;
  }
}

// Records the combat events with the time they arrived at.
class CombatListener : public engine::Component {
  ENGINE_COMPONENT(CombatListener)

 public:
  std::vector<std::pair<std::string, float>> Calls;
  // Not owned. It must be set before the first event arrives, because Record reads the time
  // through it.
  const Animator* Source = nullptr;

  // The handlers take no arguments, so each event needs its own method to record which one it was.
  void Attack01() { Record("AnimationEvent_Attack_01"); }
  void Attack02() { Record("AnimationEvent_Attack_02"); }
  void MoveStart() { Record("AnimationEvent_Attack_03_MoveStart"); }
  void MoveStop() { Record("AnimationEvent_Attack_03_MoveStop"); }

 private:
  void Record(const char* name) { Calls.emplace_back(name, Source->NormalizedTime()); }
};

// State serves both as the requested action and as the name of the state it leads to. Events lists
// the expected calls in order.
struct AttackCase {
  std::string State;
  std::vector<std::string> Events;
};

void PrintTo(const AttackCase& c, std::ostream* out) { *out << c.State; }

class HumanoidAttacks : public HumanoidController, public testing::WithParamInterface<AttackCase> {
 protected:
  // The base fixture is built first, so the hero and animator exist here. All four events are
  // registered for every attack, so an event belonging to another attack would be recorded too and
  // fail the comparison.
  HumanoidAttacks() {
    listener.Source = &animator;
    animator.AddEventListener("AnimationEvent_Attack_01", &listener, &CombatListener::Attack01);
    animator.AddEventListener("AnimationEvent_Attack_02", &listener, &CombatListener::Attack02);
    animator.AddEventListener("AnimationEvent_Attack_03_MoveStart", &listener, &CombatListener::MoveStart);
    animator.AddEventListener("AnimationEvent_Attack_03_MoveStop", &listener, &CombatListener::MoveStop);
  }
  CombatListener& listener = hero.AddComponent<CombatListener>();
};

TEST_P(HumanoidAttacks, RequestedAttackCallsItsEventsOnceAndInOrder) {
  Request("");
  animator.Advance(1.0f / 60.0f);
  Request(GetParam().State);
  // Two seconds, enough for the longest attack allowed below, 0.8 seconds, to end and return to
  // idle.
  for (int frame = 0; frame < 120; ++frame) {
    animator.Advance(1.0f / 60.0f);
    // Clearing comes after the step, so the first step still sees the attack requested. Cleared
    // before it, the attack would not begin.
    Request("");  // the next updates request nothing while the attack plays
  }
  EXPECT_EQ(animator.CurrentStateName(), "idle");
  std::vector<std::string> names;
  for (const auto& call : listener.Calls) names.push_back(call.first);
  // Comparing whole vectors checks number and order together: an event fired twice fails as well
  // as a swapped pair.
  EXPECT_EQ(names, GetParam().Events);
}

TEST_P(HumanoidAttacks, AttackLastsHalfToFourFifthsOfASecondWithEventsInside) {
  const float length = ClipLength(GetParam().State);
  EXPECT_GE(length, 0.5f);
  EXPECT_LE(length, 0.8f);
  const AnimatorController& controller = *animator.Controller();
  const auto& events = controller.Layers()[0].States[controller.FindState(0, GetParam().State)].Clip->Events();
  // Stops the test on a mismatch.
  ASSERT_EQ(events.size(), GetParam().Events.size());
  for (const auto& event : events) {
    EXPECT_GT(event.Time, 0.0f) << event.Name;
    EXPECT_LT(event.Time, length) << event.Name;
  }
  // Only "attack_03" has two events. The time from start to stop must lie between 0.25 and 0.35
  // seconds, and a reversed pair would give a negative value and fail.
  if (events.size() == 2) {
    const float window = events[1].Time - events[0].Time;
    EXPECT_NEAR(window, 0.3f, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Attacks, HumanoidAttacks,
                         testing::Values(AttackCase{"attack_01", {"AnimationEvent_Attack_01"}},
                                         AttackCase{"attack_02", {"AnimationEvent_Attack_02"}},
                                         AttackCase{"attack_03",
                                                    {"AnimationEvent_Attack_03_MoveStart",
                                                     "AnimationEvent_Attack_03_MoveStop"}}),
                         [](const testing::TestParamInfo<AttackCase>& testInfo) { return testInfo.param.State; });

TEST_F(HumanoidController, EveryClipPosesTheSameBonesSoNoPoseLeaksFromTheLastState) {
  const AnimatorController& controller = *animator.Controller();
  std::set<std::string> expected;
  // The first state's clip sets the bones that every other clip is compared with.
  for (const auto& track : controller.Layers()[0].States[0].Clip->Tracks()) expected.insert(track.Path);
  // Without a "Body" track here, the position check below might never run.
  EXPECT_TRUE(expected.count("Body"));
  for (const auto& state : controller.Layers()[0].States) {
    std::set<std::string> paths;
    for (const auto& track : state.Clip->Tracks()) {
      paths.insert(track.Path);
      // Equal paths are not enough: a track without rotation keys would leave the bone as the
      // previous state posed it. "Body" needs position keys too, as dying lowers it.
      EXPECT_FALSE(track.Rotation.empty()) << state.Name << " " << track.Path;
      if (track.Path == "Body") {
        EXPECT_FALSE(track.Position.empty()) << state.Name;
      }
    }
    EXPECT_EQ(paths, expected) << state.Name;
  }
}

TEST_F(HumanoidController, BonesAreAllFoundOnTheDocumentedSkeleton) {
  AnimatorController::ClearCache();  // a fresh controller reports missing bones again
  // Capture starts before the new animator exists, so warnings from its setup and its first step
  // are both counted.
  LogCapture log;
  GameObject& fighter = scene.CreateObject("Fighter");
  BuildSkeleton(fighter);
  Animator& fresh = fighter.AddComponent<Animator>();
  fresh.SetControllerPath("Animators/Humanoid");
  fresh.Advance(0.1f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  for (const std::string& path : fresh.Controller()->BindingPaths()) {
    EXPECT_NE(std::find(Skeleton.begin(), Skeleton.end(), path), Skeleton.end()) << path;
  }
  // The hands carry the weapons; the clips leave them to their arms.
  for (const char* hand : {"Body/Torso/Arm_L/Hand_L", "Body/Torso/Arm_R/Hand_R"}) {
    const auto& paths = fresh.Controller()->BindingPaths();
    EXPECT_EQ(std::find(paths.begin(), paths.end(), hand), paths.end()) << hand;
  }
}

TEST_F(HumanoidController, DyingLaysTheBodyOnItsBack) {
  animator.Play("dieStay");
  // The step applies the pose to the transforms read below.
  animator.Advance(0.1f);
  const engine::Transform& body = hero.Find("Body")->GetTransform();
  EXPECT_LT(body.LocalPosition().y, 0.4f);
  // The torso's up axis now points backwards, along -z.
  EXPECT_LT(hero.Find("Body/Torso")->GetTransform().Up().z, -0.9f);
}

}  // namespace
