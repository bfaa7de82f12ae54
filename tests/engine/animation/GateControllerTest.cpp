// The shipped gate controller, driven the way the gate opener drives it: every role update sets
// the trigger "open" while the battle map is cleared and "close" otherwise.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"

using engine::GameObject;
using engine::animation::Animator;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class GateController : public testing::Test {
 protected:
  GateController() {
    gate.CreateChild("Leaf_L");
    gate.CreateChild("Leaf_R");
    animator.SetControllerPath("Animators/Gate");
  }

  // Frames of one trigger each; returns the states passed through, each once in a row.
  std::vector<std::string> Drive(const char* trigger, float seconds) {
    std::vector<std::string> states;
    for (float time = 0.0f; time < seconds; time += Step) {
      animator.SetTrigger(trigger);
      animator.Advance(Step);
      if (states.empty() || states.back() != animator.CurrentStateName()) states.push_back(animator.CurrentStateName());
    }
    return states;
  }
  float LeafYaw(const char* leaf) const {
    const engine::Vector3 euler = gate.Find(leaf)->GetTransform().LocalEulerAngles();
    return euler.y > 180.0f ? euler.y - 360.0f : euler.y;
  }

  static constexpr float Step = 1.0f / 60.0f;
  engine::Scene scene;
  GameObject& gate = scene.CreateObject("Gate");
  Animator& animator = gate.AddComponent<Animator>();
};

TEST_F(GateController, StartsClosed) {
  animator.Advance(Step);
  EXPECT_EQ(animator.CurrentStateName(), "closed");
  EXPECT_NEAR(LeafYaw("Leaf_L"), 0.0f, 1e-3f);
  EXPECT_NEAR(LeafYaw("Leaf_R"), 0.0f, 1e-3f);
}

TEST_F(GateController, OpenEveryUpdateSwingsBothLeavesOpenAndKeepsThem) {
  EXPECT_THAT(Drive("open", 4.0f), ElementsAre("opening", "open"));
  EXPECT_NEAR(LeafYaw("Leaf_L"), 90.0f, 1e-3f);
  EXPECT_NEAR(LeafYaw("Leaf_R"), -90.0f, 1e-3f);
}

TEST_F(GateController, OpensAtOnceAfterAnyLengthOfClosingWithoutSwingingBack) {
  EXPECT_THAT(Drive("close", 2.0f), ElementsAre("closed"));
  EXPECT_THAT(Drive("open", 4.0f), ElementsAre("opening", "open"));
}

TEST_F(GateController, ClosesAgainWhenCloseFollowsOpen) {
  Drive("open", 4.0f);
  EXPECT_THAT(Drive("close", 4.0f), ElementsAre("closing", "closed"));
  EXPECT_NEAR(LeafYaw("Leaf_L"), 0.0f, 1e-3f);
  EXPECT_NEAR(LeafYaw("Leaf_R"), 0.0f, 1e-3f);
}

TEST_F(GateController, CloseDuringTheOpeningSwingEndsClosedAndStaysClosed) {
  EXPECT_THAT(Drive("open", 0.5f), ElementsAre("opening"));
  // The swing finishes, then the gate closes, and keeps closed while "close" keeps coming.
  EXPECT_THAT(Drive("close", 5.0f), ElementsAreArray({"opening", "open", "closing", "closed"}));
}

}  // namespace
