/*
 * Checks how the animator manager translates between the animator and the game's actions. One
 * direction maps the name of the state being played to an ActionType; the other clears the bool
 * parameters that ask the animator for its next state. The state cases and the reset go through a
 * spawned fighter and its real animator, while names outside the mapping are passed straight to
 * the static ActionOf.
 */
#include "game/roles/MyAnimatorManager_HumanLike.h"

#include <ostream>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

using Action = game::MyAnimatorManager_HumanLike::ActionType;

struct StateCase {
  const char* State;
  Action Expected;
};

// GoogleTest finds this overload by argument lookup and prints the state name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.State; }

class AnimatorActions : public RolesFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(AnimatorActions, TellTheActionFromTheCurrentState) {
  game::Role_HumanLike& fighter = Spawn({});
  Play(fighter, GetParam().State);
  EXPECT_EQ(fighter.TheAnimatorManager()->GetActionType(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(States, AnimatorActions,
                         ::testing::Values(StateCase{"idle", Action::Idle}, StateCase{"run", Action::Run},
                                           StateCase{"attack_03", Action::Attack_03},
                                           StateCase{"defendHit", Action::DefendHit}, StateCase{"die", Action::Die},
                                           StateCase{"dieStay", Action::DieStay}, StateCase{"getUp", Action::GetUp}),
                         [](const auto& param) { return std::string(param.param.State); });

// Matching is case-sensitive, so "Idle" gives None although "idle" is a listed state.
TEST(AnimatorActionNames, AnUnlistedStateIsNone) {
  EXPECT_EQ(game::MyAnimatorManager_HumanLike::ActionOf("jump"), Action::None);
  EXPECT_EQ(game::MyAnimatorManager_HumanLike::ActionOf(""), Action::None);
  EXPECT_EQ(game::MyAnimatorManager_HumanLike::ActionOf("Idle"), Action::None);
  // Pins the numeric value of the enumerator, so inserting or reordering actions before DieStay
  // breaks this test.
  EXPECT_EQ(static_cast<int>(game::MyAnimatorManager_HumanLike::ActionOf("dieStay")), 10);
}

using AnimatorParameters = RolesFixture;

TEST_F(AnimatorParameters, ResetClearsEveryDrivenBool) {
  static constexpr std::array<const char*, 16> Names = {
      "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle",   "walk",   "run",
      "attack_01",    "attack_02",    "attack_03", "defend",     "defendHit",    "die",    "getHit", "getUp"};
  game::Role_HumanLike& fighter = Spawn({});
  game::MyAnimatorManager_HumanLike& manager = *fighter.TheAnimatorManager();
  auto* animator = fighter.GetComponent<engine::animation::Animator>();
  for (const char* name : Names) animator->SetBool(name, true);
  // Proves that each name really is a parameter that can hold true; without this, a misspelt name
  // could read false after the reset and pass unnoticed.
  for (const char* name : Names) ASSERT_TRUE(animator->GetBool(name)) << name;
  manager.ResetState();
  for (const char* name : Names) EXPECT_FALSE(animator->GetBool(name)) << name;
  EXPECT_EQ(Log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace roles_testing
