/*
 * Drives an enemy NPC through single role updates and reads its decision from the animator bools,
 * the move speed and the walker's velocity. A test places fighters, puts the NPC in an animation
 * state with Play, raises an update and inspects the outcome. What the NPC does depends on its
 * current state, the distance to its target compared with its weapon's reach, and an attack
 * cooldown that builds up over updates. The same fixture also covers target choice, the dash,
 * death, queued hits and fighters leaving or joining the update order.
 */
#include "game/roles/NPC_HumanLike.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;

const std::vector<std::string> AllParameters = {
    "layer_attack", "layer_defend", "layer_die", "layer_move", "layer_getHit", "idle", "walk", "run",
    "attack_01", "attack_02", "attack_03", "defend", "defendHit", "die", "getHit", "getUp"};

// An enemy NPC at the origin facing +z with sword level 1 (reach 2), and hero-side fighters that
// stand still wherever a test puts them.
class NpcFixture : public RolesFixture {
 protected:
  NpcFixture() {
    // The cast is unchecked, so the role spawned here has to be an NPC_HumanLike.
    Npc = static_cast<game::NPC_HumanLike*>(&Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {0, 0, 0}, 0.0f}));
    Reach = Npc->TheRoleData->SwordData().AttackDistance;
  }

  // A hero-side fighter whose own logic is switched off, so only the NPC under test acts.
  game::Role_HumanLike& Dummy(engine::Vector3 at) {
    game::Role_HumanLike& dummy = Spawn({"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, at, 180.0f});
    // Switching the component off stops its own decisions, yet the fighter can still be chosen as
    // a target.
    dummy.SetEnabled(false);
    return dummy;
  }

  static void MoveTo(game::Role& role, engine::Vector3 at) { role.GetTransform().SetPosition(at); }

  // Names come back in the order of AllParameters, layers first. Tests rely on this when they
  // compare whole lists or read element 0 as the layer and element 1 as the action.
  std::vector<std::string> SetParameters() const {
    std::vector<std::string> set;
    const auto* animator = Npc->GetComponent<engine::animation::Animator>();
    for (const std::string& name : AllParameters) {
      if (animator->GetBool(name)) set.push_back(name);
    }
    return set;
  }

  game::NPC_HumanLike* Npc = nullptr;
  float Reach = 0.0f;
};

TEST_F(NpcFixture, RoleUpdateRefusesAnArgumentListThatIsNotOneTimeStep) {
  EXPECT_THROW(Npc->OnRoleUpdate({}), std::runtime_error);
}

struct BandCase {
  const char* Name;
  float BeyondReach;  // the target's distance minus the reach
  const char* State;
  bool Hit;
  std::vector<std::string> Expected;
  // True when the NPC should move at its run speed; false means a speed of exactly zero, even in a
  // case where "run" is still set.
  bool Runs;
};

class NpcDistanceBands : public NpcFixture, public ::testing::WithParamInterface<BandCase> {};

// One short update: the one-second cooldown is far from ready.
TEST_P(NpcDistanceBands, RunningKeepsRunningAndStandingKeepsStanding) {
  const BandCase& c = GetParam();
  // The case table assumes a reach of 2; its body-room case, for instance, subtracts that number
  // to place the target 1.2 away.
  ASSERT_FLOAT_EQ(Reach, 2.0f);
  game::Role_HumanLike& target = Dummy({0.0f, 0.0f, Reach + c.BeyondReach});
  Play(*Npc, c.State);
  // The hit is queued before the update, so the update itself must choose between reacting to it
  // and carrying on.
  if (c.Hit) Npc->Attacked(50, 0.0f, true, target.GetTransform().Position());
  RaiseRoleUpdate(FrameTime);
  EXPECT_EQ(Npc->Target(), &target);
  EXPECT_EQ(SetParameters(), c.Expected);
  EXPECT_FLOAT_EQ(Npc->MoveSpeed(), c.Runs ? Npc->TheRoleData->RunSpeed() : 0.0f);
  EXPECT_NEAR(Npc->Direction().z, 1.0f, 1e-5f) << "it faces its target in every band";
}

const std::vector<std::string> Idle = {"layer_move", "idle"};
const std::vector<std::string> Running = {"layer_move", "run"};
const std::vector<std::string> GetHit = {"layer_getHit", "getHit"};

INSTANTIATE_TEST_SUITE_P(
    Cases, NpcDistanceBands,
    ::testing::Values(BandCase{"OneInsideReachStanding", -1.0f, "idle", false, Idle, false},
                      BandCase{"OneInsideReachRunning", -1.0f, "run", false, Idle, false},
                      BandCase{"OneInsideReachHit", -1.0f, "idle", true, GetHit, false},
                      BandCase{"HalfInsideReachRunning", -0.5f, "run", false, Running, true},
                      BandCase{"HalfInsideReachStanding", -0.5f, "idle", false, Idle, false},
                      // Nearer than two bodies with their arms a run stops, so it never presses into the target.
                      BandCase{"InsideBodyRoomRunning", 1.2f - 2.0f, "run", false, {"layer_move", "idle", "run"}, false},
                      BandCase{"HalfInsideReachRunningAndHit", -0.5f, "run", true, Running, true},
                      BandCase{"AtReach", 0.0f, "run", false, {}, false},
                      BandCase{"JustBeyondReach", 0.25f, "idle", false, Running, true},
                      BandCase{"FarAway", 8.0f, "idle", true, Running, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

struct ReadyCase {
  const char* Name;
  float BeyondReach;
  std::vector<std::string> OneOf;  // the attack parameters it may ask for
  bool Attacks;
};

class NpcReadyToAttack : public NpcFixture, public ::testing::WithParamInterface<ReadyCase> {};

// The dash limit is exclusive: with a reach of 2, a target at 4 is dashed at, but one at exactly 5
// is run towards.
TEST_P(NpcReadyToAttack, AttacksWithinReachDashesWithinThreeMoreAndRunsBeyond) {
  const ReadyCase& c = GetParam();
  Dummy({0.0f, 0.0f, Reach + c.BeyondReach});
  Play(*Npc, "idle");
  // A single one-second step fills the whole cooldown, so the NPC is ready to attack in this very
  // update.
  RaiseRoleUpdate(1.0f);
  const std::vector<std::string> set = SetParameters();
  if (!c.Attacks) {
    EXPECT_EQ(set, Running);
    return;
  }
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[0], "layer_attack");
  EXPECT_NE(std::find(c.OneOf.begin(), c.OneOf.end(), set[1]), c.OneOf.end()) << set[1];
  // Back in idle the NPC could attack again, so only the restarted cooldown holds it back: 0.9 s
  // is short of the full second.
  Play(*Npc, "idle");
  RaiseRoleUpdate(0.9f);
  EXPECT_EQ(SetParameters()[0], "layer_move") << "the cooldown went back to zero when the attack started";
}

INSTANTIATE_TEST_SUITE_P(Cases, NpcReadyToAttack,
                         ::testing::Values(ReadyCase{"WithinReach", -0.5f, {"attack_01", "attack_02"}, true},
                                           ReadyCase{"TwoBeyondReach", 2.0f, {"attack_03"}, true},
                                           ReadyCase{"ThreeBeyondReach", 3.0f, {}, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(NpcFixture, TheCooldownKeepsCountingThroughAttacksAndAcrossTargets) {
  game::Role_HumanLike& first = Dummy({0.0f, 0.0f, 10.0f});
  Play(*Npc, "attack_01");
  RaiseRoleUpdate(0.6f);  // a swing plays out, the time still counts
  ASSERT_EQ(Npc->Target(), &first);
  // Killing the first target forces a change of target in the next update, while the 0.6 s already
  // counted must be kept.
  first.TheRoleData->HP = 0;
  game::Role_HumanLike& second = Dummy({0.0f, 0.0f, 1.5f});
  Play(*Npc, "idle");
  RaiseRoleUpdate(0.3f);
  EXPECT_EQ(Npc->Target(), &second);
  EXPECT_TRUE(SetParameters().empty() || SetParameters()[0] != "layer_attack") << "0.9 s is not ready";
  RaiseRoleUpdate(0.1f);
  ASSERT_FALSE(SetParameters().empty());
  EXPECT_EQ(SetParameters()[0], "layer_attack") << "0.6 + 0.3 + 0.1 s across two targets";
}

// Each role update looks ahead at the next fighters in the update order; fighters switched
// off, destroyed and switched on again in any order must leave that order sound (a destroyed
// fighter is never looked at) and every enabled fighter still decides.
TEST_F(NpcFixture, FightersSwitchedOffDestroyedAndBackInAnyOrderAllStillDecide) {
  game::Role_HumanLike& ally = Dummy({0.0f, 0.0f, 10.0f});
  std::vector<game::NPC_HumanLike*> npcs{Npc};
  for (int i = 1; i < 6; ++i) {
    const engine::Vector3 at{static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
    npcs.push_back(static_cast<game::NPC_HumanLike*>(&Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, at, 0.0f})));
  }
  RaiseRoleUpdate(FrameTime);
  const auto destroy = [this](game::NPC_HumanLike* npc) {
    // The table entry goes before the object, so no later search through the table can reach a
    // destroyed fighter.
    Front.Table.Remove(npc->RoleID());
    App->GetScene().Destroy(npc->GetGameObject());
  };
  // One NPC is switched off while its neighbour in spawn order and the last one are destroyed, so
  // the next update runs over an order with gaps in the middle and at its end.
  npcs[2]->SetEnabled(false);
  destroy(npcs[3]);
  destroy(npcs[5]);  // the last one enabled
  App->GetScene().FlushDestroyed();
  RaiseRoleUpdate(FrameTime);
  npcs[0]->SetEnabled(false);
  npcs[2]->SetEnabled(true);
  destroy(npcs[1]);
  App->GetScene().FlushDestroyed();
  npcs[0]->SetEnabled(true);
  auto* late = static_cast<game::NPC_HumanLike*>(&Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {-2, 0, 0}, 0.0f}));
  ASSERT_EQ(late->Target(), nullptr);
  // With the old target dead, each surviving NPC has to pick again. Finding the new fighter as its
  // target proves that it took part in this last update, since no earlier one could have chosen
  // it.
  ally.TheRoleData->HP = 0;
  game::Role_HumanLike& other = Dummy({0.0f, 0.0f, 12.0f});
  RaiseRoleUpdate(FrameTime);
  for (game::NPC_HumanLike* npc : {npcs[0], npcs[2], npcs[4], late}) {
    EXPECT_EQ(npc->Target(), &other) << npc->RoleID() << " did not decide";
  }
}

TEST_F(NpcFixture, KeepsItsTargetUntilItDiesThenTakesTheNearestLivingOne) {
  game::Role_HumanLike& hero = Spawn({"Role_Hero", "Human", 1, Identity::Player, 1, 1, {0, 0, 5}, 180.0f});
  hero.SetEnabled(false);
  game::Role_HumanLike& ally = Dummy({0.0f, 0.0f, 8.0f});
  RaiseRoleUpdate(FrameTime);
  ASSERT_EQ(Npc->Target(), &hero) << "the nearer one when it had none";
  // The ally moves from 8 units away to 1, nearer than the hero at 5, so distance alone would now
  // favour it.
  MoveTo(ally, {0.0f, 0.0f, 1.0f});
  RaiseRoleUpdate(FrameTime);
  EXPECT_EQ(Npc->Target(), &hero) << "a living target stays even when another comes nearer";
  hero.TheRoleData->HP = 0;
  RaiseRoleUpdate(FrameTime);
  EXPECT_EQ(Npc->Target(), &ally);
}

TEST_F(NpcFixture, TheDashChargesStraightAtTheTargetAtTwentyUnitsASecond) {
  Dummy({3.0f, 0.0f, 4.0f});
  Play(*Npc, "attack_03");
  // The animation event opens the moving part of the swing; the matching stop event below ends it
  // while the state is still attack_03.
  Npc->AnimationEvent_Attack_03_MoveStart();
  RaiseRoleUpdate(FrameTime);
  EXPECT_FLOAT_EQ(Npc->MoveSpeed(), 20.0f);
  // The target at (3, 0, 4) is 5 away, so the direction is (0.6, 0, 0.8); at speed 20 that makes
  // 12 along x and 16 along z.
  const engine::Vector3 velocity = Npc->TheWalker()->ControllerVelocity();
  EXPECT_NEAR(velocity.x, 12.0f, 1e-4f);
  EXPECT_NEAR(velocity.z, 16.0f, 1e-4f);
  Npc->AnimationEvent_Attack_03_MoveStop();
  RaiseRoleUpdate(FrameTime);
  EXPECT_EQ(Npc->TheWalker()->ControllerVelocity(), engine::Vector3(0.0f)) << "after the dash the swing plays out";
}

TEST_F(NpcFixture, WithNoEnemyAliveItIdlesAndLeavesItsHitsQueued) {
  game::Role_HumanLike& dead = Dummy({0.0f, 0.0f, 1.0f});
  dead.TheRoleData->HP = 0;
  Npc->Attacked(50, 0.0f, true, {0.0f, 0.0f, 1.0f});
  // Taken after the hit was queued and before the update, so the comparison at the end shows that
  // the update applied no damage.
  const int hp = Npc->TheRoleData->HP;
  RaiseRoleUpdate(FrameTime);
  EXPECT_EQ(Npc->Target(), nullptr);
  EXPECT_EQ(SetParameters(), Idle);
  EXPECT_EQ(Npc->AttackedDataList.size(), 1u);
  EXPECT_EQ(Npc->TheRoleData->HP, hp);
}

TEST_F(NpcFixture, ADeadNpcAsksToDieUntilTheDieState) {
  Dummy({0.0f, 0.0f, 1.0f});
  Npc->TheRoleData->HP = 0;
  Play(*Npc, "idle");
  RaiseRoleUpdate(FrameTime);
  EXPECT_EQ(SetParameters(), (std::vector<std::string>{"layer_die", "die"}));
  Play(*Npc, "die");
  RaiseRoleUpdate(FrameTime);
  // Once the die state plays, the request is withdrawn, so it cannot start the animation a second
  // time.
  EXPECT_TRUE(SetParameters().empty());
}

TEST_F(NpcFixture, ResetStateForgetsTheTarget) {
  Dummy({0.0f, 0.0f, 4.0f});
  RaiseRoleUpdate(FrameTime);
  ASSERT_NE(Npc->Target(), nullptr);
  Npc->ResetState();
  EXPECT_EQ(Npc->Target(), nullptr);
  // The role data pointer is cleared as well, so anything needed from it has to be read before the
  // reset.
  EXPECT_EQ(Npc->TheRoleData, nullptr);
}

TEST_F(NpcFixture, TheFirstTwoAttacksComeWithEvenOddsOverSeededDraws) {
  Dummy({0.0f, 0.0f, 1.5f});
  int first = 0;
  int second = 0;
  constexpr int Draws = 2000;
  engine::Random::Seed(17);
  for (int i = 0; i < Draws; ++i) {
    // Returning to idle ends the previous swing, and the full second that follows readies the
    // next, so each pass yields one attack.
    Play(*Npc, "idle");
    RaiseRoleUpdate(1.0f);
    const std::vector<std::string> set = SetParameters();
    ASSERT_EQ(set.size(), 2u);
    if (set[1] == "attack_01") ++first;
    if (set[1] == "attack_02") ++second;
  }
  EXPECT_EQ(first + second, Draws);
  // The tolerance allows 900 to 1100 first attacks out of 2000, over four standard deviations of a
  // fair draw.
  EXPECT_NEAR(static_cast<double>(first) / Draws, 0.5, 0.05);
}

}  // namespace
}  // namespace roles_testing
