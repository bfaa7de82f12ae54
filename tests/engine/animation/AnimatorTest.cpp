/*
 * Drives an Animator by hand: a test sets parameters, calls Advance with a step in seconds, and
 * checks the state, the time, the pose, the events or the log. A step tests the transitions
 * against the time reached so far, takes at most one, and only then moves time on, which is why
 * many tests need one more small step to see a change. The fixtures build on each other: the base
 * one makes a hero with an "Arm" and a shared controller, and the later ones add components that
 * listen to events. Everything comes from inline JSON, apart from the last test, which names a
 * controller that can't be loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <vector>
#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "tests/engine/animation/AnimationFixtures.h"
#include "tests/support/LogCapture.h"

using animation_fixtures::ClipSet;
using animation_fixtures::EventRecorder;
using animation_fixtures::ParseController;
using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using engine::animation::Animator;
using engine::animation::AnimatorController;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;

namespace {

// "Pulse" is one second with events at its start, middle and end and a track on "Arm";
// "Short" is half a second.
ClipSet FixtureClips() {
  // "Short" and "Tail" each hold the arm at one fixed key, so a position of (5, 5, 5) or (7, 7, 7)
  // tells which clip posed it. In "Tail" the track for an object the hero lacks comes first, so
  // the arm is posed only if the animator carries on past it.
  ClipSet clips;
  clips.Add("Clips/Pulse", R"({"length": 1,
      "events": [{"time": 0, "name": "Start"}, {"time": 0.5, "name": "Half"}, {"time": 1, "name": "End"}],
      "tracks": [{"path": "Arm", "position": [[0, 0, 0, 0], [1, 10, 0, 0]], "rotation": [[0, 0, 0, 0], [1, 0, 270, 0]]}]})");
  clips.Add("Clips/Short", R"({"length": 0.5, "tracks": [{"path": "Arm", "position": [[0, 5, 5, 5]]}]})");
  clips.Add("Clips/Tail", R"({"length": 0.5, "tracks": [{"path": "Tail", "rotation": [[0, 0, 0, 0]]},
                                                        {"path": "Arm", "position": [[0, 7, 7, 7]]}]})");
  return clips;
}

// "hold" starts true, so "!hold" stays false until a test clears it. The "*" transition leads to
// "walk" from other states while "go" is set, with "stunned" listed as an exception and "shoot"
// marked as not interruptible. Times depend on the clip: an exitTime of 1 in "shoot" is 0.5 s, and
// 0.5 in "stunned" is 0.25 s.
const char* const FixtureController = R"({
  "parameters": [{"name": "go", "type": "bool"}, {"name": "hold", "type": "bool", "default": true},
                 {"name": "fire", "type": "trigger"}, {"name": "other", "type": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "idle",
    "states": [{"name": "idle", "clip": "Clips/Pulse", "loop": true},
               {"name": "walk", "clip": "Clips/Short", "loop": true},
               {"name": "shoot", "clip": "Clips/Short", "interruptible": false},
               {"name": "guard", "clip": "Clips/Short", "loop": true},
               {"name": "stunned", "clip": "Clips/Short"},
               {"name": "once", "clip": "Clips/Pulse"},
               {"name": "fast", "clip": "Clips/Pulse", "speed": 2}],
    "transitions": [{"from": "*", "to": "walk", "except": ["stunned"], "conditions": ["go"]},
                    {"from": "idle", "to": "shoot", "conditions": ["fire"]},
                    {"from": "shoot", "to": "idle", "exitTime": 1},
                    {"from": "walk", "to": "guard", "conditions": ["!hold"]},
                    {"from": "guard", "to": "guard", "conditions": ["fire"]},
                    {"from": "guard", "to": "idle", "conditions": ["other"]},
                    {"from": "stunned", "to": "idle", "exitTime": 0.5}]}]})";

// A hero with one child, "Arm", and an animator running the fixture controller from its default
// state, "idle". The child is needed by the clips' tracks and by ArmPosition, which uses the
// result of Find without a check.
class AnimatorRules : public testing::Test {
 protected:
  AnimatorRules() : controller(ParseController(FixtureController, clips)) {
    hero.CreateChild("Arm");
    animator.SetController(controller);
  }

  // "go hold=0 fire": bools are set true unless "=0" follows, triggers are set.
  void Set(const std::string& settings) {
    // The "=0" matters for bools only; a trigger named with it would still be set. A misspelt name
    // fails the assertion, which leaves this function but not the test that called it.
    std::istringstream words(settings);
    for (std::string word; words >> word;) {
      const bool off = word.ends_with("=0");
      const std::string name = off ? word.substr(0, word.size() - 2) : word;
      const int index = controller->FindParameter(name);
      ASSERT_GE(index, 0) << name;
      if (controller->Parameters()[index].Type == engine::animation::ParameterType::Trigger) animator.SetTrigger(name);
      else animator.SetBool(name, !off);
    }
  }
  Vector3 ArmPosition() const { return hero.Find("Arm")->GetTransform().LocalPosition(); }

  // C++ initialises members in the order they are declared, and each of these needs an earlier
  // one: the controller is parsed with the clips, the hero is made in the scene, and the animator
  // is added to the hero. Moving one up would use a member that doesn't exist yet.
  ClipSet clips = FixtureClips();
  std::shared_ptr<const AnimatorController> controller;
  engine::Scene scene;
  GameObject& hero = scene.CreateObject("Hero");
  Animator& animator = hero.AddComponent<Animator>();
};

struct TransitionCase {
  const char* Name;
  const char* From;
  const char* Settings;
  const char* Expected;
};

class AnimatorTransitions : public AnimatorRules, public testing::WithParamInterface<TransitionCase> {};

// Play puts the animator straight into the starting state, whatever the transitions say. The step
// of 0.01 s is enough to test the transitions once and far too short to reach an exit time.
TEST_P(AnimatorTransitions, OneStepLeadsToTheExpectedState) {
  animator.Play(GetParam().From);
  Set(GetParam().Settings);
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), GetParam().Expected);
}

// With "go" and "fire" both set, "idle" could leave for "walk" or for "shoot"; the "*" transition
// wins. In "walk" the same "*" transition holds as well, but its target is the current state, so
// nothing restarts.
INSTANTIATE_TEST_SUITE_P(
    Rules, AnimatorTransitions,
    testing::Values(TransitionCase{"NothingSetStays", "idle", "", "idle"},
                    TransitionCase{"AnyStateTransitionLeavesAnInterruptibleState", "idle", "go", "walk"},
                    TransitionCase{"AnyStateTransitionSkipsItsExceptions", "stunned", "go", "stunned"},
                    TransitionCase{"AnyStateTransitionNeverReentersItsTarget", "walk", "go", "walk"},
                    TransitionCase{"UninterruptibleStateIgnoresAnyStateTransitions", "shoot", "go", "shoot"},
                    TransitionCase{"TriggerStartsItsTransition", "idle", "fire", "shoot"},
                    TransitionCase{"NegatedConditionNeedsFalse", "walk", "hold=0", "guard"},
                    TransitionCase{"NegatedConditionHoldsBack", "walk", "hold", "walk"},
                    TransitionCase{"AllConditionsMustHold", "guard", "hold=0", "guard"},
                    TransitionCase{"AnyStateTransitionsComeFirst", "idle", "go fire", "walk"},
                    TransitionCase{"OwnTransitionTakesATriggerElsewhere", "guard", "other", "idle"}),
    [](const testing::TestParamInfo<TransitionCase>& testInfo) { return testInfo.param.Name; });

TEST_F(AnimatorRules, ExitTimeWaitsUntilTheStateHasPlayedThatFar) {
  animator.Play("shoot");  // leaves at exit time 1 of a 0.5 s clip
  // 0.3 s is 0.6 of the 0.5 s clip. The second step still tests at 0.6 and then runs to the clip's
  // end, so only the third step finds exit time 1 reached.
  animator.Advance(0.3f);
  EXPECT_EQ(animator.CurrentStateName(), "shoot");
  animator.Advance(0.3f);  // tested at 0.6 of the clip, before moving on
  EXPECT_EQ(animator.CurrentStateName(), "shoot");
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "idle");

  animator.Play("stunned");  // exit time 0.5
  animator.Advance(0.2f);
  // 0.2 s is 0.4 of the clip and 0.25 s is 0.5, reached at the end of this step, so the state
  // changes one step later.
  animator.Advance(0.05f);  // tested at 0.4, reaches 0.5
  EXPECT_EQ(animator.CurrentStateName(), "stunned");
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "idle");
}

TEST_F(AnimatorRules, TakesAtMostOneTransitionPerStep) {
  animator.Play("walk");
  // Both conditions hold from the start, yet the first step stops at "guard". The trigger "other"
  // is still set afterwards, since the transition out of "walk" doesn't test it, and the second
  // step uses it.
  Set("hold=0 other");  // walk -> guard, then guard -> idle
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "guard");
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "idle");
}

TEST_F(AnimatorRules, TriggerIsConsumedOnlyByTheTransitionThatTestsIt) {
  // The hero is in "idle", where "fire" has a transition and "other" has none, so only "fire" is
  // spent.
  Set("fire other");
  animator.Advance(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "shoot");
  EXPECT_FALSE(animator.IsTriggerSet("fire"));
  EXPECT_TRUE(animator.IsTriggerSet("other"));

  // A trigger no transition of the current state uses waits until one does.
  animator.Play("walk");
  // From "walk" the only way out tests "!hold", so "fire" has no use there and stays set until it
  // is reset by hand.
  Set("fire");
  animator.Advance(0.01f);
  EXPECT_TRUE(animator.IsTriggerSet("fire"));
  animator.ResetTrigger("fire");
  EXPECT_FALSE(animator.IsTriggerSet("fire"));
}

TEST_F(AnimatorRules, SelfTransitionRestartsTheState) {
  animator.Play("guard");
  animator.Advance(0.3f);
  // 0.3 s of a 0.5 s clip is 0.6. The next step restarts the state and then plays 0.1 s, which
  // gives 0.2; without the restart it would read 0.8.
  EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-5f);
  Set("fire");
  animator.Advance(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "guard");
  EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorRules, NormalizedTimeCountsLoopPassesAndFollowsTheSpeed) {
  // Five steps of 0.5 s are 2.5 s of a one-second clip. The whole part counts finished passes and
  // the fraction is the place within the current one.
  for (int i = 0; i < 5; ++i) animator.Advance(0.5f);
  EXPECT_NEAR(animator.NormalizedTime(), 2.5f, 1e-5f);
  animator.Play("fast");
  // "fast" plays the one-second clip at speed 2, so 0.25 s covers half of it.
  animator.Advance(0.25f);
  EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorRules, PlayingAnUnknownStateIsAWarningAndChangesNothing) {
  LogCapture log;
  animator.Play("walk");
  animator.Play("swim");
  EXPECT_EQ(animator.CurrentStateName(), "walk");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'swim'"));
}

TEST_F(AnimatorRules, UnknownParametersAreWarnedOncePerControllerAndReadFalse) {
  LogCapture log;
  animator.SetBool("jump", true);
  animator.SetBool("jump", true);
  EXPECT_FALSE(animator.GetBool("jump"));
  GameObject& other = scene.CreateObject("Other");
  other.CreateChild("Arm");
  Animator& second = other.AddComponent<Animator>();
  second.SetController(controller);
  second.SetBool("jump", true);
  // Four uses of "jump" from two animators give a single warning, because the two share one
  // controller. The count is taken here, before the calls below add warnings of another kind.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animators/Test.json: no parameter 'jump'"));

  // Using a parameter as the wrong type warns and leaves it as it was: "go" doesn't become true
  // and "fire" isn't set.
  animator.SetTrigger("go");
  animator.SetBool("fire", true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'go' is not a trigger"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'fire' is not a bool"));
  EXPECT_FALSE(animator.GetBool("go"));
  EXPECT_FALSE(animator.IsTriggerSet("fire"));
  EXPECT_TRUE(animator.GetBool("hold"));  // the controller's default
}

// Values are written by id and read by name, then the other way round, so both ways must end at
// the same stored parameter.
TEST_F(AnimatorRules, ParameterIdsReachTheSameParametersAsTheirNames) {
  const Animator::ParameterId go("go");
  const Animator::ParameterId hold("hold");
  const Animator::ParameterId fire("fire");
  EXPECT_TRUE(animator.GetBool(hold));  // the controller's default
  animator.SetBool(go, true);
  animator.SetBool(hold, false);
  animator.SetTrigger(fire);
  EXPECT_TRUE(animator.GetBool("go"));
  EXPECT_FALSE(animator.GetBool("hold"));
  EXPECT_TRUE(animator.IsTriggerSet("fire"));
  animator.SetBool("go", false);
  animator.ResetTrigger(fire);
  EXPECT_FALSE(animator.GetBool(go));
  EXPECT_FALSE(animator.IsTriggerSet(fire));
}

// "go" is the first parameter of the fixture controller but the third of the reordered one. A
// position remembered from one controller and used on the other would reach "hold" or "fire"
// instead, so an id has to be looked up for the controller it is used with.
TEST_F(AnimatorRules, OneParameterIdFindsEachControllersOwnParameter) {
  const Animator::ParameterId hold("hold");
  const Animator::ParameterId go("go");
  animator.SetBool(hold, false);  // resolved first against the fixture's order
  const auto reordered = ParseController(R"({
      "parameters": [{"name": "hold", "type": "bool"}, {"name": "spare", "type": "bool"}, {"name": "go", "type": "bool"}],
      "layers": [{"defaultState": "idle", "states": [{"name": "idle", "clip": "Clips/Short"}]}]})",
                                         clips);
  GameObject& other = scene.CreateObject("Other");
  other.CreateChild("Arm");
  Animator& second = other.AddComponent<Animator>();
  second.SetController(reordered);
  second.SetBool(go, true);
  EXPECT_TRUE(second.GetBool("go"));
  EXPECT_FALSE(second.GetBool("hold"));
  EXPECT_FALSE(second.GetBool("spare"));
  EXPECT_FALSE(animator.GetBool(go));
  EXPECT_FALSE(animator.GetBool(hold));
}

TEST_F(AnimatorRules, UnknownParameterIdsAreWarnedOnceAndReadFalse) {
  LogCapture log;
  const Animator::ParameterId jump("jump");
  const Animator::ParameterId go("go");
  animator.SetBool(jump, true);
  animator.SetBool(jump, true);
  animator.SetTrigger(go);
  EXPECT_FALSE(animator.GetBool(jump));
  EXPECT_FALSE(animator.IsTriggerSet(go));
  // One warning for "jump", used three times, and one for "go", used twice as a trigger although
  // it is a bool.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter 'jump'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'go' is not a trigger"));
}

TEST_F(AnimatorRules, PoseFollowsTheTracksAngleByAngle) {
  // A quarter of the one-second clip moves the arm a quarter of the way from 0 to 10. The next
  // step brings the time to 0.75, hence 7.5 for the position and 0.75 * 270 = 202.5 degrees for
  // the angle.
  animator.Advance(0.25f);
  EXPECT_NEAR(ArmPosition().x, 2.5f, 1e-4f);
  animator.Advance(0.5f);
  // Euler keys are interpolated per angle: 0 to 270 passes 202.5, not the short way round.
  const engine::Quaternion expected = engine::math::FromEuler(Vector3(0.0f, 202.5f, 0.0f));
  const engine::Quaternion actual = hero.Find("Arm")->GetTransform().LocalRotation();
  // A quaternion and its negative are the same rotation, so the size of the dot product is
  // compared with 1 and its sign is ignored.
  EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1.0f, 1e-5f);
  EXPECT_NEAR(ArmPosition().x, 7.5f, 1e-4f);
}

TEST_F(AnimatorRules, FinishedClipHoldsItsLastPoseAndSwitchingPosesAtOnce) {
  animator.Play("once");
  // The state doesn't loop, so 3 s into a one-second clip the arm stays at the last key, x 10.
  animator.Advance(3.0f);
  EXPECT_NEAR(ArmPosition().x, 10.0f, 1e-4f);
  Set("go");
  animator.Advance(0.01f);
  // The arm stands at the new clip's only key after a single short step; a blend from the old pose
  // would still show a value between 10 and 5.
  EXPECT_EQ(ArmPosition(), Vector3(5.0f));
}

TEST_F(AnimatorRules, MissingTrackObjectIsWarnedOncePerControllerAndOtherTracksStillPose) {
  LogCapture log;
  const auto tailed = ParseController(R"({"layers": [{"defaultState": "tailed",
      "states": [{"name": "tailed", "clip": "Clips/Tail"}]}]})", clips);
  animator.SetController(tailed);
  GameObject& other = scene.CreateObject("Other");
  other.CreateChild("Arm");
  Animator& second = other.AddComponent<Animator>();
  second.SetController(tailed);
  // Neither object has a "Tail", so both animators meet the same missing track, but the shared
  // controller warns once.
  for (Animator* each : {&animator, &second}) each->Advance(0.1f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animators/Test.json: track 'Tail' has no object under"));
  EXPECT_EQ(ArmPosition(), Vector3(7.0f));
  EXPECT_EQ(other.Find("Arm")->GetTransform().LocalPosition(), Vector3(7.0f));
}

TEST_F(AnimatorRules, SetBoolsSetsEveryListedBoolAndWarnsOnceAboutTheRest) {
  LogCapture log;
  const std::vector<Animator::ParameterId> listed = {Animator::ParameterId("go"), Animator::ParameterId("jump"),
                                                     Animator::ParameterId("hold"), Animator::ParameterId("fire")};
  // "fire" is set beforehand so that the test can see SetBools leave a trigger alone for both true
  // and false.
  Set("fire");
  animator.SetBools(listed, true);
  EXPECT_TRUE(animator.GetBool("go"));
  EXPECT_TRUE(animator.GetBool("hold"));
  EXPECT_TRUE(animator.IsTriggerSet("fire"));  // not a bool: left as it was
  animator.SetBools(listed, false);
  animator.SetBools(listed, false);
  EXPECT_FALSE(animator.GetBool("go"));
  EXPECT_FALSE(animator.GetBool("hold"));
  EXPECT_TRUE(animator.IsTriggerSet("fire"));
  // Three calls with the same list give two warnings: one for the unknown "jump" and one for
  // "fire", which is a trigger.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter 'jump'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'fire' is not a bool"));
}

// More parameters than one batch of the lookup: every one is still reached.
TEST_F(AnimatorRules, SetBoolsReachesAListLongerThanOneBatch) {
  // 69 ids name "hold" and only the last names "go", so "go" turns true only if the call gets to
  // the end of the list. The second call leaves that last id out, and "go" must then keep its
  // value while "hold" is cleared.
  std::vector<Animator::ParameterId> many(70, Animator::ParameterId("hold"));
  many.back() = Animator::ParameterId("go");
  animator.SetBools(many, true);
  EXPECT_TRUE(animator.GetBool("go"));
  animator.SetBools(std::span(many).subspan(0, 69), false);
  EXPECT_FALSE(animator.GetBool("hold"));
  EXPECT_TRUE(animator.GetBool("go"));
}

// The animator keeps its bones' transforms between frames: a bone destroyed (and another object
// made, perhaps where it lay) must not be written through, and the other bones still pose.
TEST_F(AnimatorRules, BoneDestroyedBetweenFramesIsSkippedAndTheOthersStillPose) {
  GameObject& tail = hero.CreateChild("Tail");
  const auto tailed = ParseController(R"({"layers": [{"defaultState": "tailed",
      "states": [{"name": "tailed", "clip": "Clips/Tail"}]}]})", clips);
  animator.SetController(tailed);
  // The first step runs with both bones present, so the animator already holds the tail's
  // transform when the tail is destroyed.
  animator.Advance(0.1f);
  ASSERT_EQ(ArmPosition(), Vector3(7.0f));
  scene.Destroy(tail);
  // Destroyed objects are removed here, before the next step, so that step can no longer count on
  // the transform it used before.
  scene.FlushDestroyed();
  GameObject& stranger = scene.CreateObject("Stranger");
  stranger.GetTransform().SetLocalPosition(Vector3(3.0f));
  // The arm is moved away so that the (7, 7, 7) checked below can only come from the second step.
  hero.Find("Arm")->GetTransform().SetLocalPosition(Vector3(0.0f));
  animator.Advance(0.1f);
  EXPECT_EQ(hero.Find("Tail"), nullptr);
  EXPECT_EQ(ArmPosition(), Vector3(7.0f));
  EXPECT_EQ(stranger.GetTransform().LocalPosition(), Vector3(3.0f));
  EXPECT_EQ(stranger.GetTransform().LocalRotation(), engine::math::Identity());
}

TEST_F(AnimatorRules, DisablingPutsTheStateAndParametersBackToTheDefaults) {
  // "go" takes the hero to "walk" in one step, while the cleared "hold" and the trigger "other"
  // stay as they are. State, time, bools and triggers therefore all differ from their defaults
  // when the animator is disabled.
  Set("go hold=0 other");
  animator.Advance(0.2f);
  ASSERT_EQ(animator.CurrentStateName(), "walk");
  animator.SetEnabled(false);
  animator.SetEnabled(true);
  EXPECT_EQ(animator.CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
  EXPECT_FALSE(animator.GetBool("go"));
  EXPECT_TRUE(animator.GetBool("hold"));
  EXPECT_FALSE(animator.IsTriggerSet("other"));
}

TEST_F(AnimatorRules, CopyRunsTheSameControllerFromItsDefaultStateWithoutListeners) {
  std::vector<std::string> calls;
  auto& recorder = hero.AddComponent<EventRecorder>();
  recorder.Log = &calls;
  animator.AddEventListener("Start", &recorder, &EventRecorder::OnStart);
  Set("go");
  // The step leaves "idle" for "walk" before any of "Pulse" is played, so the original doesn't
  // fire "Start" and the log is still empty when the copy is made.
  animator.Advance(0.01f);

  GameObject& copy = engine::Instantiate(hero, scene);
  Animator& copied = *copy.GetComponent<Animator>();
  EXPECT_EQ(copied.CurrentStateName(), "idle");
  EXPECT_FALSE(copied.GetBool("go"));
  copied.Advance(0.1f);
  EXPECT_TRUE(calls.empty());  // the copied recorder never registered
  // The copy starts at time 0 of "Pulse", so 0.1 s puts its arm at x 1. Had it taken over "walk"
  // from the original, the arm would stand at 5.
  EXPECT_NEAR(copy.Find("Arm")->GetTransform().LocalPosition().x, 1.0f, 1e-4f);
}

// Events: "Pulse" has Start at 0, Half at 0.5 and End at 1 (its very end).
struct EventCase {
  const char* Name;
  const char* State;
  // Steps are given in the seconds passed to Advance, not in clip time; a state with speed 2
  // covers twice as much of its clip.
  std::vector<float> Steps;
  int Starts;
  int Halves;
  int Ends;
};

// Adds one recorder listening to all three events of "Pulse". It is a member declared in this
// class, so it already sits on the hero when the constructor's body registers it.
class AnimatorEventFixture : public AnimatorRules {
 protected:
  AnimatorEventFixture() {
    recorder.Log = &calls;
    animator.AddEventListener("Start", &recorder, &EventRecorder::OnStart);
    animator.AddEventListener("Half", &recorder, &EventRecorder::OnHalf);
    animator.AddEventListener("End", &recorder, &EventRecorder::OnEnd);
  }
  int Count(const std::string& event) const {
    // The recorder keeps its default tag, so its entries read "recorder:Start" and so on.
    return static_cast<int>(std::count(calls.begin(), calls.end(), "recorder:" + event));
  }

  std::vector<std::string> calls;
  EventRecorder& recorder = hero.AddComponent<EventRecorder>();
};

class AnimatorEvents : public AnimatorEventFixture, public testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, FireOncePerPassOfTheirTime) {
  animator.Play(GetParam().State);
  for (float step : GetParam().Steps) animator.Advance(step);
  EXPECT_EQ(Count("Start"), GetParam().Starts);
  EXPECT_EQ(Count("Half"), GetParam().Halves);
  EXPECT_EQ(Count("End"), GetParam().Ends);
}

// Three steps of 0.4 s reach 1.2 s: Start at 0 and 1, Half at 0.5, End at 1. One step of 2.6 s
// passes Start three times, Half at 0.5, 1.5 and 2.5, and End at 1 and 2. An event exactly at a
// step's end belongs to that step and isn't repeated by the next. Four quarter steps stop at
// exactly 1 s, which fires End but not yet the Start of the next pass. A step of zero fires
// nothing, not even the event at time 0.
INSTANTIATE_TEST_SUITE_P(
    Passes, AnimatorEvents,
    testing::Values(EventCase{"LoopInQuarterSteps", "idle", {0.25f, 0.25f, 0.25f, 0.25f}, 1, 1, 1},
                    EventCase{"LoopWrappingInsideAStep", "idle", {0.4f, 0.4f, 0.4f}, 2, 1, 1},
                    EventCase{"OneStepOverTwoAndAHalfPasses", "idle", {2.6f}, 3, 3, 2},
                    EventCase{"StepEndingExactlyOnAnEvent", "idle", {0.5f, 0.1f}, 1, 1, 0},
                    EventCase{"ZeroSteps", "idle", {0.0f, 0.0f}, 0, 0, 0},
                    EventCase{"OnceInOneLargeStep", "once", {5.0f}, 1, 1, 1},
                    EventCase{"OnceKeepsSilentAfterItsEnd", "once", {0.5f, 0.5f, 0.5f, 2.0f}, 1, 1, 1},
                    EventCase{"FasterStateFiresSooner", "fast", {0.3f}, 1, 1, 0}),
    [](const testing::TestParamInfo<EventCase>& testInfo) { return testInfo.param.Name; });

TEST_F(AnimatorEventFixture, EventsFireInTimeOrderWithinAStep) {
  animator.Play("idle");
  // 1.2 s runs over the loop's seam at 1 s, where the End of the finished pass comes before the
  // Start of the new one.
  animator.Advance(1.2f);
  EXPECT_THAT(calls, ElementsAre("recorder:Start", "recorder:Half", "recorder:End", "recorder:Start"));
}

// Listeners that act on the animator or fail while it fires events.
class Meddler : public engine::Component {
  ENGINE_COMPONENT(Meddler)

 public:
  // Must be set before an event reaches PlayWalk or DisableAnimator, which write to it without a
  // check. Fail doesn't use it.
  std::vector<std::string>* Log = nullptr;
  // Changes the state from inside the Advance call that is firing the event.
  void PlayWalk() {
    Log->push_back("meddler:PlayWalk");
    GetComponent<Animator>()->Play("walk");
  }
  void DisableAnimator() {
    Log->push_back("meddler:Disable");
    GetComponent<Animator>()->SetEnabled(false);
  }
  // The message is searched for in the log, to show that the listener's own error text is passed
  // on.
  void Fail() { throw std::runtime_error("sword not found"); }
};

class AnimatorListeners : public AnimatorRules {
 protected:
  // Adds one more recorder to the hero. They all write to the same log under their own tags, so
  // the log shows who was called and in what order.
  EventRecorder& Recorder(const char* tag) {
    auto& recorder = hero.AddComponent<EventRecorder>();
    recorder.Tag = tag;
    recorder.Log = &calls;
    return recorder;
  }
  std::vector<std::string> calls;
};

TEST_F(AnimatorListeners, EveryListeningComponentIsCalledSkippingDisabledAndDestroyedOnes) {
  EventRecorder& first = Recorder("first");
  EventRecorder& second = Recorder("second");
  EventRecorder& sleeping = Recorder("sleeping");
  EventRecorder& gone = Recorder("gone");
  for (EventRecorder* each : {&first, &second, &sleeping, &gone}) {
    animator.AddEventListener("Half", each, &EventRecorder::OnHalf);
  }
  // The same component, event and method count as one registration; otherwise "first" would appear
  // twice in the log below.
  animator.AddEventListener("Half", &first, &EventRecorder::OnHalf);  // again: no effect
  sleeping.SetEnabled(false);
  scene.Destroy(gone);
  // Removes the destroyed recorder before the step, so the animator still has a registration for a
  // component that is gone and must pass over it.
  scene.FlushDestroyed();

  animator.Advance(0.6f);
  EXPECT_THAT(calls, ElementsAre("first:Half", "second:Half"));

  animator.RemoveEventListeners(first);
  // The time goes from 0.6 to 1.6 and passes Half once more, at 1.5. Only "second" is still there
  // to hear it.
  animator.Advance(1.0f);
  EXPECT_THAT(calls, ElementsAre("first:Half", "second:Half", "second:Half"));
}

TEST_F(AnimatorListeners, ListenerMustBeOnTheAnimatorsObject) {
  GameObject& stranger = scene.CreateObject("Stranger");
  auto& recorder = stranger.AddComponent<EventRecorder>();
  // The mistake is refused at registration, so it shows up where the listener is added and not
  // later when an event fires.
  EXPECT_THROW(animator.AddEventListener("Half", &recorder, &EventRecorder::OnHalf), std::invalid_argument);
}

TEST_F(AnimatorListeners, FailingListenerIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  auto& meddler = hero.AddComponent<Meddler>();
  animator.AddEventListener("Half", &meddler, &Meddler::Fail);
  // Registered after the failing listener, so its entry in the log shows that the exception
  // neither left Advance nor ended the round of calls.
  EventRecorder& recorder = Recorder("after");
  animator.AddEventListener("Half", &recorder, &EventRecorder::OnHalf);
  animator.Advance(0.6f);
  EXPECT_THAT(calls, ElementsAre("after:Half"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animation event 'Half'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sword not found"));
}

TEST_F(AnimatorListeners, EventWithoutReceiverIsWarnedOnce) {
  LogCapture log;
  // 2.2 s fires seven events, Start three times and Half and End twice each, and none has a
  // listener.
  animator.Advance(2.2f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);  // Start, Half and End, each once
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "animation event 'Half' at 0.5 s reached Animator on 'Hero'"));
}

TEST_F(AnimatorListeners, ListenerThatChangesTheStateEndsThePassOfTheOldOne) {
  auto& meddler = hero.AddComponent<Meddler>();
  meddler.Log = &calls;
  EventRecorder& recorder = Recorder("recorder");
  animator.AddEventListener("Half", &meddler, &Meddler::PlayWalk);
  animator.AddEventListener("End", &recorder, &EventRecorder::OnEnd);
  // The first step reaches Half, where the listener plays "walk". Had "Pulse" gone on, the second
  // step would have passed its End at 1 s; the clip of "walk" has no events, so the recorder stays
  // silent.
  animator.Advance(0.9f);
  animator.Advance(0.9f);
  EXPECT_THAT(calls, ElementsAre("meddler:PlayWalk"));
  EXPECT_EQ(animator.CurrentStateName(), "walk");
}

TEST_F(AnimatorListeners, ListenerThatDisablesTheAnimatorStopsItsEvents) {
  auto& meddler = hero.AddComponent<Meddler>();
  meddler.Log = &calls;
  EventRecorder& recorder = Recorder("recorder");
  animator.AddEventListener("Start", &meddler, &Meddler::DisableAnimator);
  animator.AddEventListener("Half", &recorder, &EventRecorder::OnHalf);
  // Start, at time 0, disables the animator, and Half lies further on in the same step, so the
  // animator has to look at its own state again after each listener. Disabling also resets the
  // state, and the rest of the 0.9 s must not be added afterwards: the time checked below is 0.
  animator.Advance(0.9f);
  EXPECT_THAT(calls, ElementsAre("meddler:Disable"));
  EXPECT_EQ(animator.CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST(AnimatorWithoutContent, ControllerThatFailsToLoadIsReportedOnceAndTheAnimatorStandsStill) {
  LogCapture log;
  engine::Scene scene;
  GameObject& hero = scene.CreateObject("Hero");
  Animator& animator = hero.AddComponent<Animator>();
  animator.SetControllerPath("Animators/NoSuchController");
  // The animator is used twice after the failed path was set, but the failure is logged once.
  // Without a controller there is no state, so the name is empty and the step does nothing.
  animator.SetBool("run", true);
  animator.Advance(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "");
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "controller 'Animators/NoSuchController' failed to load"));
}

}  // namespace
