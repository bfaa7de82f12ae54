/*
 * Checks how a humanoid fighter takes hits, deals them, dies, carries weapons and decides what its
 * state allows. An attack or a direct call to Attacked puts hits into the target's list, and
 * HandleReceivedAttack turns that list into lost hit points, a damage number and, at the end, a
 * removal request. Whether a shield holds depends on a random draw, so the combat fixture seeds
 * the generator, notes the draw and rewinds to it before the hit is handled. The later tests swap
 * weapons, take one template out of a copy of the content, and run the hero and a computer fighter
 * through the same cases.
 */
#include "game/roles/Role_HumanLike.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <cstdint>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ContentRoot.h"
#include "game/roles/JumpNumber.h"
#include "game/roles/MyRandomTool.h"
#include "tests/game/roles/RolesFixture.h"
#include "tests/support/TempDir.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;

// Target and Attacker are on opposing sides, so each may hit the other. With a yaw of 0 the target
// faces +z, and a positive z is in front of it.
FighterSetup Target(engine::Vector3 position = {0, 0, 0}, float yaw = 0.0f) {
  return {"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, position, yaw};
}
FighterSetup Attacker(engine::Vector3 position, float yaw = 0.0f) {
  return {"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, position, yaw};
}

// Makes the block roll predictable without replacing the generator: tests build a breaking rate
// around Draw and then have that same value drawn again.
class CombatFixture : public RolesFixture {
 protected:
  // The text of the newest damage number over `fighter`, or "" when it shows none. The
  // number's template may still be loading: give it a few frames.
  std::string ShownNumber(game::Role& fighter) {
    RunFrames(3);
    std::vector<game::JumpNumber*> numbers;
    fighter.GetGameObject().GetComponentsInChildren(numbers);
    return numbers.empty() ? std::string() : numbers.back()->glyphcard->GetText();
  }

  // The game's next draw, seen in advance: DrawIsNext() rewinds the generator to it.
  CombatFixture() {
    DrawIsNext();
    Draw = game::MyRandomTool::GetRandomNum(0, 100);
  }

  // Call this directly before the step that rolls. Any draw in between, such as one made while a
  // fighter is spawned, would use up the expected value.
  static void DrawIsNext() { engine::Random::Seed(DrawSeed); }

  static constexpr std::uint32_t DrawSeed = 123;
  int Draw = 0;
};

struct DefenceCase {
  const char* Name;
  const char* State;      // the target's animator state
  float AttackerZ;        // attacker straight ahead (+) or behind (-) of a target facing +z
  int ExtraPower;         // power above the target's own and shield defence together
  // Breaking rate minus resistance is compared with the draw. With a draw of 40, -1 gives a margin
  // of 39 and the shield holds, while 0 gives 40 and the hit breaks through.
  int BreakingAboveDraw;  // breaking rate minus resistance, relative to the draw (+1000: none)
  int ShieldCounts;       // how often the shield's defence is taken off
};

class HumanLikeDefence : public CombatFixture, public ::testing::WithParamInterface<DefenceCase> {};

// The shield's defence comes off once as part of the fighter's armour and a second time when it
// blocks. As the power is both defences plus ExtraPower, an unblocked hit costs exactly
// ExtraPower, and a blocked one costs that less the shield's defence, but never below 0.
TEST_P(HumanLikeDefence, TakesDefenceAndABlockingShieldOff) {
  const DefenceCase& c = GetParam();
  // With a draw of 0 the -1 cases would put the breaking rate below the shield's resistance, and
  // they would no longer test a roll that is only just lost.
  ASSERT_GT(Draw, 0) << "the block case needs a draw above 0; pick another tick";
  game::Role_HumanLike& target = Spawn(Target());
  Play(target, c.State);
  const game::RoleData& record = *target.TheRoleData;
  const int defence = record.DefensePower();
  const auto& shield = record.ShieldData();
  const int power = defence + shield.DefensePower + c.ExtraPower;
  const float breaking = c.BreakingAboveDraw >= 1000
                             ? 0.0f
                             : static_cast<float>(shield.ShieldBreakingResistanceRate + Draw + c.BreakingAboveDraw);
  target.Attacked(power, breaking, true, {0.0f, 0.0f, c.AttackerZ});
  // Attacked has only queued the hit, so this is still the full value. The record is a reference
  // and shows the loss after handling.
  const int hp = record.HP;

  bool attackIn = false;
  DrawIsNext();
  target.HandleReceivedAttack(attackIn);

  const int expected = std::max(0, power - defence - shield.DefensePower * c.ShieldCounts);
  // A hit counts as received even when it does no damage; in those cases the number shown is "0".
  EXPECT_TRUE(attackIn);
  EXPECT_EQ(hp - record.HP, expected);
  EXPECT_EQ(ShownNumber(target), std::to_string(expected));
  EXPECT_TRUE(target.AttackedDataList.empty());
}

// The idle case and the hit from behind both use a rate that a shield would withstand, so it is
// the state or the direction that rules out the block, not the roll. BlockedHitNeverHeals has only
// 1 point above both defences, and the second deduction must stop at 0.
INSTANTIATE_TEST_SUITE_P(
    Hits, HumanLikeDefence,
    ::testing::Values(DefenceCase{"NotDefending", "idle", 3.0f, 5, -1, 1},
                      DefenceCase{"DefendingAndTheShieldHolds", "defend", 3.0f, 5, -1, 2},
                      DefenceCase{"BlockReactionHoldsToo", "defendHit", 3.0f, 5, -1, 2},
                      DefenceCase{"DefendingAndTheHitBreaksThrough", "defend", 3.0f, 5, 0, 1},
                      DefenceCase{"DefendingButHitFromBehind", "defend", -3.0f, 5, 1000, 1},
                      DefenceCase{"PowerBelowTheDefencesDoesNothing", "idle", 3.0f, -3, -1, 1},
                      DefenceCase{"BlockedHitNeverHeals", "defend", 3.0f, 1, -1, 2}),
    [](const auto& param) { return std::string(param.param.Name); });

using HumanLikeCombat = CombatFixture;

// Damage is 4 + 6 = 10 in one update, shown as a single number. The second part has 4 hit points
// left against 10 damage: the record goes down to -6, while the number shows only the 4 that were
// there to lose.
TEST_F(HumanLikeCombat, HitsOfOneUpdateAreSummedAndTheNumberIsCappedAtTheHitPointsLeft) {
  game::Role_HumanLike& target = Spawn(Target());
  game::RoleData& record = *target.TheRoleData;
  const int absorbed = record.DefensePower() + record.ShieldData().DefensePower;
  target.Attacked(absorbed + 4, 0.0f, true, {0, 0, 3});
  target.Attacked(absorbed + 6, 0.0f, true, {0, 0, 3});
  // Set after the hits were queued, which works because they are taken from the hit points only
  // when they are handled.
  record.HP = 30;
  bool attackIn = false;
  target.HandleReceivedAttack(attackIn);
  EXPECT_EQ(record.HP, 20);
  EXPECT_EQ(ShownNumber(target), "10");

  record.HP = 4;
  target.Attacked(absorbed + 10, 0.0f, true, {0, 0, 3});
  target.HandleReceivedAttack(attackIn);
  EXPECT_EQ(record.HP, -6);
  EXPECT_EQ(ShownNumber(target), "4");
}

// The removal is timed from the death. The later hit must neither lower the hit points further nor
// start the three seconds again.
TEST_F(HumanLikeCombat, ADeadFighterDropsItsHitsAndIsRemovedOnceThreeSecondsAfterDying) {
  game::Role_HumanLike& target = Spawn(Target());
  game::RoleData& record = *target.TheRoleData;
  record.HP = 4;
  target.Attacked(record.DefensePower() + record.ShieldData().DefensePower + 10, 0.0f, true, {0, 0, 3});
  bool attackIn = false;
  target.HandleReceivedAttack(attackIn);
  ASSERT_LE(record.HP, 0);

  RunFrames(30);
  target.Attacked(500, 0.0f, true, {0, 0, 3});
  target.HandleReceivedAttack(attackIn);
  EXPECT_FALSE(attackIn);
  EXPECT_TRUE(target.AttackedDataList.empty());
  EXPECT_EQ(record.HP, -6);

  // 30 + 140 = 170 frames are just short of three seconds and 190 are past them. A wait restarted
  // by the hit at frame 30 would end only around frame 210 and fail the check.
  RunFrames(60 * 2 + 20);
  EXPECT_TRUE(Front.RemovedRoleIDs.empty());
  RunFrames(20);
  EXPECT_EQ(Front.RemovedRoleIDs, std::vector<int>{target.RoleID()});
  // A further 240 frames leave room for a second request, which must not come.
  RunFrames(240);
  EXPECT_EQ(Front.RemovedRoleIDs.size(), 1u);
}

TEST_F(HumanLikeCombat, AWoundedFighterGetsNoNumberWhenNothingHitIt) {
  game::Role_HumanLike& target = Spawn(Target());
  // Starts as true to prove that the call writes false when the list is empty, and doesn't just
  // leave the variable alone.
  bool attackIn = true;
  target.HandleReceivedAttack(attackIn);
  EXPECT_FALSE(attackIn);
  EXPECT_EQ(ShownNumber(target), "");
}

struct ReachCase {
  const char* Name;
  engine::Vector3 TargetOffset;  // from an attacker at the origin facing +z
  bool Friend;
  bool FirstHits;
  bool SecondHits;
};

class HumanLikeReach : public RolesFixture, public ::testing::WithParamInterface<ReachCase> {};

// At (1, 0, 1) the target is about 1.41 away, well within 2.0, but 45 degrees off: the first
// attack's cone takes it in and the second's narrower one doesn't. At exactly 2.0 both miss, so
// the reach itself is excluded.
TEST_P(HumanLikeReach, AttacksReachHostileFightersInTheirConeAndStrictlyInsideTheSwordsReach) {
  const ReachCase& c = GetParam();
  game::Role_HumanLike& attacker = Spawn(Attacker({0, 0, 0}));
  FighterSetup setup = Target(c.TargetOffset);
  // A bandit in the target's place is on the attacker's side, so distance and direction fit and
  // only the identity prevents the hit.
  if (c.Friend) setup = Attacker(c.TargetOffset);
  game::Role_HumanLike& target = Spawn(setup);
  // Templates of different size: place both exactly, after their bodies settled.
  attacker.GetTransform().SetPosition({0, 0, 0});
  target.GetTransform().SetPosition(c.TargetOffset);

  attacker.AnimationEvent_Attack_01();
  EXPECT_EQ(target.AttackedDataList.size(), c.FirstHits ? 1u : 0u);
  // Emptied so that the second count holds only what the second attack added.
  target.AttackedDataList.clear();
  attacker.AnimationEvent_Attack_02();
  EXPECT_EQ(target.AttackedDataList.size(), c.SecondHits ? 1u : 0u);
  EXPECT_TRUE(attacker.AttackedDataList.empty());
}

// The bandit's level-1 sword reaches 2.0.
INSTANTIATE_TEST_SUITE_P(Targets, HumanLikeReach,
                         ::testing::Values(ReachCase{"StraightAhead", {0, 0, 1.5f}, false, true, true},
                                           ReachCase{"AtExactlyTheReach", {0, 0, 2.0f}, false, false, false},
                                           ReachCase{"FortyFiveDegreesOff", {1.0f, 0, 1.0f}, false, true, false},
                                           ReachCase{"Behind", {0, 0, -1.0f}, false, false, false},
                                           ReachCase{"AFriendAhead", {0, 0, 1.0f}, true, false, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

using HumanLikeAttacks = CombatFixture;

// The first attack trades power for shield breaking: it hits with eight tenths of the sum and
// carries the sword's breaking rate, while the second has full power and a rate of 0.
TEST_F(HumanLikeAttacks, PowerIsTheFightersAndTheSwordsWithTheFirstAttackBreakingShields) {
  game::Role_HumanLike& attacker = Spawn(Attacker({0, 0, 0}));
  game::Role_HumanLike& target = Spawn(Target({0, 0, 1.0f}));
  const game::RoleData& record = *attacker.TheRoleData;
  const int power = record.AttackPower() + record.SwordData().AttackPower;
  // Whole-number division drops the rest: a power of 23 gives 184 / 10 = 18. If the product
  // divided evenly, the test couldn't tell cutting off from rounding.
  ASSERT_NE(power * 8 % 10, 0) << "pick a fighter whose power shows the truncation";

  attacker.AnimationEvent_Attack_01();
  attacker.AnimationEvent_Attack_02();
  ASSERT_EQ(target.AttackedDataList.size(), 2u);
  EXPECT_EQ(target.AttackedDataList[0].AttackPower, power * 8 / 10);
  EXPECT_EQ(target.AttackedDataList[0].ShieldBreakingRate, static_cast<float>(record.SwordData().ShieldBreakingRate));
  EXPECT_EQ(target.AttackedDataList[1].AttackPower, power);
  EXPECT_EQ(target.AttackedDataList[1].ShieldBreakingRate, 0.0f);
  EXPECT_TRUE(target.AttackedDataList[0].BeatBack);
  EXPECT_EQ(target.AttackedDataList[0].AttackerPosition, attacker.GetTransform().Position());
}

// Attack_03 is called with the time of each update and adds it up, so the number of hits depends
// on the time passed and not on the number of calls. Four steps of 0.06 give two hits, not four.
TEST_F(HumanLikeAttacks, TheDashHitsAtHalfPowerEveryTenthOfASecondAndCarriesLeftoverTime) {
  game::Role_HumanLike& attacker = Spawn(Attacker({0, 0, 0}));
  game::Role_HumanLike& target = Spawn(Target({0, 0, 1.0f}));
  const game::RoleData& record = *attacker.TheRoleData;
  const int power = record.AttackPower() + record.SwordData().AttackPower;

  for (int i = 0; i < 4; ++i) attacker.Attack_03(0.06f);  // hits at 0.12 and again at 0.12
  ASSERT_EQ(target.AttackedDataList.size(), 2u);
  // Halving is whole-number division too, so an odd power loses its half point.
  EXPECT_EQ(target.AttackedDataList[0].AttackPower, power / 2);
  EXPECT_EQ(target.AttackedDataList[1].ShieldBreakingRate, 0.0f);

  attacker.Attack_03(0.06f);  // 0.06 left over from this dash...
  EXPECT_EQ(target.AttackedDataList.size(), 2u);
  // 0.06 + 0.05 = 0.11 passes the tenth of a second, although this step alone would be too short.
  attacker.Attack_03(0.05f);  // ...counts toward the next one's first hit
  EXPECT_EQ(target.AttackedDataList.size(), 3u);
}

TEST_F(HumanLikeAttacks, TheDashFlagFollowsItsMotionEventsAndIsClearedByInit) {
  game::Role_HumanLike& fighter = Spawn(Attacker({0, 0, 0}));
  EXPECT_FALSE(fighter.IsDash());
  fighter.AnimationEvent_Attack_03_MoveStart();
  EXPECT_TRUE(fighter.IsDash());
  fighter.AnimationEvent_Attack_03_MoveStop();
  EXPECT_FALSE(fighter.IsDash());
  // The fighter is set up again in the middle of a dash, with no stop event. If Init kept the
  // flag, a reused fighter would start out dashing.
  fighter.AnimationEvent_Attack_03_MoveStart();
  fighter.Init(fighter.TheRoleData, fighter.RoleID());
  EXPECT_FALSE(fighter.IsDash());
}

// Here the hit comes from the animation's own event and not from a direct call, so it also fails
// if the clip loses that event or fires it twice.
TEST_F(HumanLikeAttacks, TheAttackAnimationCallsTheHitMoment) {
  game::Role_HumanLike& attacker = Spawn(Attacker({0, 0, 0}));
  game::Role_HumanLike& target = Spawn(Target({0, 0, 1.0f}));
  Play(attacker, "attack_01");
  RunFrames(30);  // the slash crosses the front at 0.35 s
  EXPECT_EQ(target.AttackedDataList.size(), 1u);
}

// Exactly 0 hit points already counts as dead. The check both answers and sets the animator
// parameter, and it must leave the parameter alone while the fighter lives.
TEST_F(HumanLikeAttacks, DieCheckAsksForTheDeathAnimationOnlyWithoutHitPoints) {
  game::Role_HumanLike& fighter = Spawn(Target());
  auto* animator = fighter.GetComponent<engine::animation::Animator>();
  EXPECT_FALSE(fighter.DieCheck());
  EXPECT_FALSE(animator->GetBool("die"));
  fighter.TheRoleData->HP = 0;
  EXPECT_TRUE(fighter.DieCheck());
  EXPECT_TRUE(animator->GetBool("die"));
}

// Walking first gives the body a speed to lose. Only the horizontal parts are compared; the
// vertical one is not part of this rule.
TEST_F(HumanLikeAttacks, ResetStopsTheBodyAndDropsTheRecord) {
  game::Role_HumanLike& fighter = Spawn(Target());
  fighter.TheWalker()->Walk({1, 0, 0}, 4.0f, 0.0f);
  fighter.ResetState();
  EXPECT_EQ(fighter.TheRoleData, nullptr);
  const engine::Vector3 velocity = fighter.GetComponent<engine::physics::Rigidbody>()->Velocity();
  EXPECT_EQ(velocity.x, 0.0f);
  EXPECT_EQ(velocity.z, 0.0f);
}

using HumanLikeWeapons = RolesFixture;

// The 3 and the 5 in the setup lead to Sword_03 and Shield_05, each recognised by the pool it came
// from. A local position of 0 means the sword sits right at the hand.
TEST_F(HumanLikeWeapons, InitEquipsTheRecordsWeaponsAndAReuseSwapsThem) {
  game::Role_HumanLike& fighter = Spawn({"Role_Militia", "Militia", 1, Identity::Ally, 3, 5, {0, 0, 0}, 0});
  game::HandManager* hands = fighter.TheHandManager();
  ASSERT_NE(hands->Sword(), nullptr);
  ASSERT_NE(hands->Shield(), nullptr);
  EXPECT_EQ(hands->Sword()->GetComponent<game::MyObject>()->Pool(), Loader->FindPool("Sword_03"));
  EXPECT_EQ(hands->Shield()->GetComponent<game::MyObject>()->Pool(), Loader->FindPool("Shield_05"));
  EXPECT_EQ(hands->Sword()->Parent(), hands->hand_Right.Get());
  EXPECT_EQ(hands->Shield()->Parent(), hands->hand_Left.Get());
  EXPECT_EQ(hands->Sword()->GetTransform().LocalPosition(), engine::Vector3(0.0f));

  // Init is called again without a reset in between, so it has to return the old weapons by
  // itself. One object in each old pool shows that they went back and were not left on the hands.
  fighter.Init(std::make_shared<game::RoleData>("Militia", 1, Identity::Ally, 7, 2), fighter.RoleID());
  EXPECT_EQ(hands->Sword()->GetComponent<game::MyObject>()->Pool(), Loader->FindPool("Sword_07"));
  EXPECT_EQ(hands->Shield()->GetComponent<game::MyObject>()->Pool(), Loader->FindPool("Shield_02"));
  EXPECT_EQ(Loader->FindPool("Sword_03")->PoolSize(), 1);
  EXPECT_EQ(Loader->FindPool("Shield_05")->PoolSize(), 1);
}

// The shipped content with one weapon template taken out of the template list.
class ContentWithoutSword01 {
 protected:
  // Works on a copy so that the shipped files stay as they are. The shipped root has to be read
  // first, because SetRoot at the end replaces it.
  ContentWithoutSword01() {
    const std::filesystem::path shipped = engine::resources::ContentRoot::Root();
    std::filesystem::copy(shipped, _copy.Path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path list = _copy / "Jsons/Prefab/PrefabPath.json";
    std::stringstream text;
    text << std::ifstream(list).rdbuf();
    std::string json = text.str();
    // The raw string keeps the backslashes, since the quotes in the list file are themselves
    // escaped. The comma after the entry is part of the search, so removing it leaves a list that
    // can still be parsed.
    const std::string entry = R"({\"Key\":\"Sword_01\",\"Path\":\"Prefabs/Weapons/Sword_01\"},)";
    const auto at = json.find(entry);
    // A constructor can't use the ASSERT macros, which return from the function. The check below
    // therefore guards the erase, which would throw if given npos.
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) json.erase(at, entry.size());
    std::ofstream(list, std::ios::trunc) << json;
    engine::resources::ContentRoot::SetRoot(_copy.Path());
  }
  // Runs before the member _copy is destroyed, so the content root stops pointing at the folder
  // first.
  ~ContentWithoutSword01() { engine::resources::ContentRoot::SetRoot({}); }

 private:
  testing_support::TempDir _copy;
};

// The order of the bases matters: they are built from left to right, so the changed content is in
// place before RolesFixture starts, and it is undone only after that fixture is gone.
class HumanLikeMissingWeapon : public ContentWithoutSword01, public RolesFixture {};

// The missing sword must not hold up the shield, and a second Init must not repeat the report. A
// task count of 0 shows that nothing keeps waiting for the template.
TEST_F(HumanLikeMissingWeapon, IsReportedOnceAndTheFighterGoesOnWithEmptyHands) {
  game::Role_HumanLike& fighter = Spawn({"Role_Militia", "Militia", 1, Identity::Ally, 1, 2, {0, 0, 0}, 0});
  RunFrames(2);
  fighter.Init(fighter.TheRoleData, fighter.RoleID());
  RunFrames(2);
  EXPECT_EQ(fighter.TheHandManager()->Sword(), nullptr);
  EXPECT_NE(fighter.TheHandManager()->Shield(), nullptr);
  EXPECT_EQ(fighter.TaskCount(), 0);
  int reports = 0;
  for (const auto& line : Log.Lines()) {
    // Both texts have to be in the same line, so other messages that merely mention the sword are
    // not counted.
    if (line.Text.find("Sword_01") != std::string::npos && line.Text.find("empty hands") != std::string::npos) ++reports;
  }
  EXPECT_EQ(reports, 1);
}

// The rules both kinds of humanoid share, the hero with its keys held (run right and the first
// attack) and a computer fighter with an enemy near (beyond the stand-off distance, where it
// would stop short): what a state lets through, falling and the dash.
struct SharedRuleCase {
  const char* Name;
  const char* State;
  bool Fallen;
  bool Dashing;
  // Written in the order of the Parameter enum, because the test collects the set parameters in
  // that order and compares whole lists; hence "layer_die" before "die".
  std::vector<std::string> Asked;  // the animator parameters the update sets
  float Speed;
};

// The setup turns the fighter by 90 degrees, so it faces +x, where the opponent stands.
struct SharedRuleKind {
  const char* Name;
  FighterSetup Setup;
};

// Combine pairs 2 kinds with 7 cases, so a rule added to the list is tested for the hero and the
// computer fighter alike.
class HumanLikeSharedRules
    : public RolesFixture,
      public ::testing::WithParamInterface<std::tuple<SharedRuleKind, SharedRuleCase>> {};

TEST_P(HumanLikeSharedRules, BothKindsDecideAlike) {
  const auto& [kind, rule] = GetParam();
  game::Role_HumanLike& opponent = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {2.5f, 0, 0}, 0});
  // The opponent is only there to be noticed. Disabled, it can't act during the update and change
  // the result.
  opponent.SetEnabled(false);
  game::Role_HumanLike& fighter = Spawn(kind.Setup);
  Play(fighter, rule.State);
  // The hit points are set directly, so no hit has gone through the handling and what is asked for
  // comes from this one update.
  if (rule.Fallen) fighter.TheRoleData->HP = 0;
  if (rule.Dashing) fighter.AnimationEvent_Attack_03_MoveStart();
  engine::input::InputFrame keys;
  keys.Hold(engine::input::Key::D);
  keys.Hold(engine::input::Key::J);
  engine::input::Input::Publish(keys);
  RaiseRoleUpdate(FrameTime);
  // Published input is shared by the whole process, so the held keys are let go at once and can't
  // reach a later test.
  engine::input::Input::Publish(engine::input::InputFrame{});
  std::vector<std::string> asked;
  const auto* animator = fighter.GetComponent<engine::animation::Animator>();
  for (int i = 0; i < game::MyAnimatorManager_HumanLike::ParameterCount; ++i) {
    const std::string name(game::MyAnimatorManager_HumanLike::ParameterName(static_cast<game::MyAnimatorManager_HumanLike::Parameter>(i)));
    if (animator->GetBool(name)) asked.push_back(name);
  }
  EXPECT_EQ(asked, rule.Asked);
  // The speed the fighter reports and the one its walker applies are checked separately, since one
  // could change without the other.
  EXPECT_FLOAT_EQ(fighter.MoveSpeed(), rule.Speed);
  EXPECT_NEAR(glm::length(fighter.TheWalker()->ControllerVelocity()), rule.Speed, 1e-4f);
}

// A fallen fighter in idle asks for its death animation, but once in "die" it asks for nothing, so
// the animation isn't started again. In attack_03 only the dash flag makes the difference between
// standing still and DashSpeed.
INSTANTIATE_TEST_SUITE_P(
    Rules, HumanLikeSharedRules,
    ::testing::Combine(
        ::testing::Values(SharedRuleKind{"Hero", {"Role_Hero", "Human", 1, Identity::Player, 1, 1, {0, 0, 0}, 90.0f}},
                          SharedRuleKind{"Computer", {"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, {0, 0, 0}, 90.0f}}),
        ::testing::Values(SharedRuleCase{"AnAttackPlaysOut", "attack_01", false, false, {}, 0.0f},
                          SharedRuleCase{"TheThirdAttackBeforeItsDash", "attack_03", false, false, {}, 0.0f},
                          SharedRuleCase{"TheDashCarriesTheFighter", "attack_03", false, true, {}, game::Role_HumanLike::DashSpeed},
                          SharedRuleCase{"GettingUp", "getUp", false, false, {}, 0.0f},
                          SharedRuleCase{"LyingDead", "dieStay", false, false, {}, 0.0f},
                          SharedRuleCase{"FallenAsksToDie", "idle", true, false, {"layer_die", "die"}, 0.0f},
                          SharedRuleCase{"FallenInTheDeathAnimation", "die", true, false, {}, 0.0f})),
    [](const auto& testInfo) {
      // Gives names such as Hero_GettingUp. The kind has to be in front because each case name
      // occurs once for each kind.
      return std::string(std::get<0>(testInfo.param).Name) + "_" + std::get<1>(testInfo.param).Name;
    });

}  // namespace
}  // namespace roles_testing
