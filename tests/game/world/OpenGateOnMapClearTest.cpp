/*
 * Follows the shipped gate through its animation states as the map's clear flag changes. The gate
 * looks at the flag on role updates, so RoleFrames raises that event before each frame, while
 * plain RunFrames leaves it out.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "game/base/MyEvents.h"
#include "tests/game/world/InteractableFixture.h"

using world_testing::InteractableFixture;

namespace {

class GateTest : public InteractableFixture {
 protected:
  // The base constructor has already built App, so the system that plays the gate's animation can
  // be added here.
  GateTest() { App->AddSystem(Animation); }
  // Frames with role updates raised, as the game raises them outside a map change.
  void RoleFrames(int count) {
    for (int i = 0; i < count; ++i) {
      game::MyEvents::Call(game::MyEvents::EventKey::OnRoleUpdate);
      RunFrames(1);
    }
  }
  std::string GateState(game::MyObject& gate) {
    return std::string(gate.GetComponent<engine::animation::Animator>()->CurrentStateName(0));
  }
  engine::animation::AnimationSystem Animation;
};

}  // namespace

TEST_F(GateTest, TheGateFollowsTheClearFlagFromTheNextRoleUpdate) {
  game::MyObject& gate = Piece("Gate");
  Front->Data.WarMapCleared = false;
  RoleFrames(3);
  EXPECT_EQ(GateState(gate), "closed");
  Front->Data.WarMapCleared = true;
  RunFrames(5);
  EXPECT_EQ(GateState(gate), "closed") << "no role update, no order";
  RoleFrames(1);
  EXPECT_EQ(GateState(gate), "opening");
  // At 60 frames a second this is two seconds, enough for the opening animation to end.
  RoleFrames(120);
  EXPECT_EQ(GateState(gate), "open");
  Front->Data.WarMapCleared = false;
  RoleFrames(1);
  EXPECT_EQ(GateState(gate), "closing");
}
