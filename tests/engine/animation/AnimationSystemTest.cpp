/*
 * Runs animators through whole application frames to check when in a frame they advance, which
 * ones do, and how they join and leave the system. The fixture shares one controller among its
 * animators: a looping rest state that moves to act once the "go" parameter is set. Tests add
 * animated objects, call RunFrame and then look at the log, the count or the normalized time. The
 * last test uses a bare scene instead, so that the system can end before its animator.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "tests/engine/animation/AnimationFixtures.h"

using animation_fixtures::ClipSet;
using animation_fixtures::EventRecorder;
using animation_fixtures::ParseController;
using engine::GameObject;
using engine::animation::AnimationSystem;
using engine::animation::Animator;
using testing::ElementsAre;

namespace {

// Sets "go" in its Update and writes the animator's state in its LateUpdate.
class Driver : public engine::Component {
  ENGINE_COMPONENT(Driver)

 public:
  // Must be set before the first frame, since both callbacks write to it without a check.
  std::vector<std::string>* Log = nullptr;

 protected:
  void Update() override {
    Log->push_back("Update");
    GetComponent<Animator>()->SetBool("go", true);
  }
  void LateUpdate() override { Log->push_back("LateUpdate:" + GetComponent<Animator>()->CurrentStateName()); }
};

class AnimationSystemFrames : public testing::Test {
 protected:
  AnimationSystemFrames() {
    // The clips go in before the controller is parsed, because the set's resolver throws for a
    // path it does not hold.
    clips.Add("Clips/Rest", R"({"length": 1, "tracks": []})");
    clips.Add("Clips/Act", R"({"length": 1, "events": [{"time": 0, "name": "Start"}]})");
    controller = ParseController(R"({"parameters": [{"name": "go", "type": "bool"}],
        "layers": [{"defaultState": "rest",
          "states": [{"name": "rest", "clip": "Clips/Rest", "loop": true}, {"name": "act", "clip": "Clips/Act"}],
          "transitions": [{"from": "rest", "to": "act", "conditions": ["go"]}]}]})", clips);
    application.AddSystem(system);
  }

  // Nothing sets "go" here, so unless a test adds a Driver the animator stays in the looping rest
  // state.
  Animator& AddAnimated(const char* name) {
    GameObject& object = application.GetScene().CreateObject(name);
    Animator& animator = object.AddComponent<Animator>();
    animator.SetController(controller);
    return animator;
  }

  ClipSet clips;
  std::shared_ptr<const engine::animation::AnimatorController> controller;
  engine::Application application{engine::ApplicationSettings{}};
  AnimationSystem system;
};

TEST_F(AnimationSystemFrames, AnimatorsAdvanceAfterUpdatesAndBeforeLateUpdates) {
  std::vector<std::string> log;
  Animator& animator = AddAnimated("Hero");
  GameObject& hero = animator.GetGameObject();
  auto& recorder = hero.AddComponent<EventRecorder>();
  recorder.Log = &log;
  // Registered before the frame runs: the event lies at time 0 of the act clip and fires in the
  // same frame as the transition.
  animator.AddEventListener("Start", &recorder, &EventRecorder::OnStart);
  hero.AddComponent<Driver>().Log = &log;

  application.RunFrame(1.0f / 60.0f);
  // The parameter set in Update is seen by the animator in the same frame, and the state it
  // leads to, with its first event, is there for LateUpdate.
  EXPECT_THAT(log, ElementsAre("Update", "recorder:Start", "LateUpdate:act"));
}

TEST_F(AnimationSystemFrames, OnlyEnabledAnimatorsAdvance) {
  Animator& moving = AddAnimated("Moving");
  Animator& resting = AddAnimated("Resting");
  EXPECT_EQ(system.AnimatorCount(), 2u);
  resting.SetEnabled(false);
  EXPECT_EQ(system.AnimatorCount(), 1u);
  // The rest clip is one second long, so a step of 0.25 s adds exactly 0.25 to the normalized
  // time.
  application.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(moving.NormalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(resting.NormalizedTime(), 0.0f);

  resting.SetEnabled(true);
  resting.GetGameObject().SetActive(false);  // an inactive object counts as disabled too
  application.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(resting.NormalizedTime(), 0.0f);
  resting.GetGameObject().SetActive(true);
  application.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(resting.NormalizedTime(), 0.25f);
  // Moving advanced in all three frames, 3 x 0.25, while Resting took part only in the last; the
  // time it missed is not made up.
  EXPECT_FLOAT_EQ(moving.NormalizedTime(), 0.75f);
}

TEST_F(AnimationSystemFrames, DestroyedAnimatorsLeaveTheSystem) {
  Animator& doomed = AddAnimated("Doomed");
  AddAnimated("Survivor");
  // The reference is not used after this call. The count is read once a frame has run, and the one
  // animator left is Survivor's.
  application.GetScene().Destroy(doomed.GetGameObject());
  application.RunFrame(0.1f);
  EXPECT_EQ(system.AnimatorCount(), 1u);
}

TEST(AnimationSystem, IsCurrentWhileItLivesAndReleasesItsAnimatorsWhenGone) {
  ClipSet clips;
  clips.Add("Clips/Rest", R"({"length": 1})");
  const auto controller =
      ParseController(R"({"layers": [{"defaultState": "rest", "states": [{"name": "rest", "clip": "Clips/Rest"}]}]})",
                      clips);
  // Declared outside the block so that the scene, and with it the animator, outlives the system.
  engine::Scene scene;
  Animator* animator = nullptr;
  {
    AnimationSystem system;
    EXPECT_EQ(AnimationSystem::Current(), &system);
    animator = &scene.CreateObject("Hero").AddComponent<Animator>();
    animator->SetController(controller);
    EXPECT_EQ(system.AnimatorCount(), 1u);
  }
  EXPECT_EQ(AnimationSystem::Current(), nullptr);
  // Leaving a system that is gone must be harmless.
  animator->SetEnabled(false);
  // Switching back on finds no current system to join, yet the animator must keep its controller
  // and state.
  animator->SetEnabled(true);
  EXPECT_EQ(animator->CurrentStateName(), "rest");
}

}  // namespace
