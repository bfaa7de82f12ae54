/*
 * Spawns fighters through RolesFixture and checks who may attack whom, how angles, distances and
 * the nearest enemy are worked out, and what happens to queued hits, damage numbers and delayed
 * removals. Small helpers build a setup for each side, and tables of cases feed the parameterised
 * tests. Front holds the table of fighters that the searches read and records which ones were
 * asked to be removed, while Loader gives access to the pool of damage numbers. Tests move time on
 * with RunFrames or RaiseRoleUpdate, so a template load, an expiry or a removal can be checked
 * just before and just after it happens.
 */
#include "game/roles/Role.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/TaskScheduler.h"
#include "game/roles/JumpNumber.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;

// The two numbers after the identity choose the sword and the shield. A yaw of 0 faces +z, which
// the angle cases below depend on.
FighterSetup Enemy(engine::Vector3 position, float yaw = 0.0f) {
  return {"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, position, yaw};
}
FighterSetup Ally(engine::Vector3 position, float yaw = 0.0f) {
  return {"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, position, yaw};
}
FighterSetup Hero(engine::Vector3 position, float yaw = 0.0f) {
  return {"Role_Hero", "Human", 1, Identity::Player, 1, 1, position, yaw};
}

// Name becomes the last part of the test's name, so it has to be unique within its table and made
// of letters, digits or underscores, as GoogleTest demands.
struct HostilityCase {
  const char* Name;
  Identity Attacker;
  Identity Target;
  bool Hostile;
};

class RoleHostility : public RolesFixture, public ::testing::WithParamInterface<HostilityCase> {};

// The answer has to follow from the identity alone: a Player case is built from the militia setup
// and only its identity is changed afterwards.
TEST_P(RoleHostility, FollowsTheSides) {
  const HostilityCase& c = GetParam();
  auto setup = [](Identity identity, float x) {
    FighterSetup made = identity == Identity::Enemy ? Enemy({x, 0, 0}) : Ally({x, 0, 0});
    made.Identity = identity;
    return made;
  };
  game::Role& attacker = Spawn(setup(c.Attacker, 0.0f));
  game::Role& target = Spawn(setup(c.Target, 3.0f));
  EXPECT_EQ(attacker.IsAttackTarget(target), c.Hostile);
}

// Each mixed pair is listed in both directions because IsAttackTarget is asked of the attacker
// only; a rule that worked one way round would otherwise pass.
INSTANTIATE_TEST_SUITE_P(Sides, RoleHostility,
                         ::testing::Values(HostilityCase{"AllyAlly", Identity::Ally, Identity::Ally, false},
                                           HostilityCase{"HeroAlly", Identity::Player, Identity::Ally, false},
                                           HostilityCase{"AllyHero", Identity::Ally, Identity::Player, false},
                                           HostilityCase{"EnemyEnemy", Identity::Enemy, Identity::Enemy, false},
                                           HostilityCase{"EnemyHero", Identity::Enemy, Identity::Player, true},
                                           HostilityCase{"HeroEnemy", Identity::Player, Identity::Enemy, true},
                                           HostilityCase{"AllyEnemy", Identity::Ally, Identity::Enemy, true},
                                           HostilityCase{"EnemyAlly", Identity::Enemy, Identity::Ally, true}),
                         [](const auto& param) { return std::string(param.param.Name); });

using RoleRules = RolesFixture;

// A reset fighter has to be refused from both ends: as the one looked at, and as the one asking,
// when it has no side of its own left to compare.
TEST_F(RoleRules, AFighterIsNeverItsOwnTargetAndAResetOneIsNobodysTarget) {
  game::Role& hero = Spawn(Hero({0, 0, 0}));
  game::Role& enemy = Spawn(Enemy({3, 0, 0}));
  EXPECT_FALSE(hero.IsAttackTarget(hero));
  enemy.ResetState();
  EXPECT_FALSE(hero.IsAttackTarget(enemy));
  EXPECT_FALSE(enemy.IsAttackTarget(hero));
}

struct AngleCase {
  const char* Name;
  engine::Vector3 Point;  // relative to a fighter at (2, 0, 5) facing +z
  float Expected;         // degrees; negative: "more than 0"
};

class RoleAngle : public RolesFixture, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(RoleAngle, MeasuresFromTheFacing) {
  // The fighter stands away from the world's origin so that a point mistaken for a direction shows
  // up. StraightBehind asks about (2, 0, 1), which as a bare direction lies about 63 degrees off
  // +z instead of 180.
  const engine::Vector3 origin{2.0f, 0.0f, 5.0f};
  game::Role& fighter = Spawn(Ally(origin));
  const float angle = fighter.AngleWithForward(origin + GetParam().Point);
  // AheadButHigher points about 27 degrees upwards, with a rise of 2 over a run of 4. The test
  // only asks that height is not ignored, so it pins no exact angle.
  if (GetParam().Expected < 0.0f) {
    EXPECT_GT(angle, 1.0f);
  } else {
    EXPECT_NEAR(angle, GetParam().Expected, 1e-3f);
  }
}

// OwnPosition gives a direction of length zero. It must yield 0 and not NaN, which would fail the
// EXPECT_NEAR comparison.
INSTANTIATE_TEST_SUITE_P(Points, RoleAngle,
                         ::testing::Values(AngleCase{"OwnPosition", {0, 0, 0}, 0.0f},
                                           AngleCase{"StraightAhead", {0, 0, 4}, 0.0f},
                                           AngleCase{"StraightBehind", {0, 0, -4}, 180.0f},
                                           AngleCase{"ToTheRight", {3, 0, 0}, 90.0f},
                                           AngleCase{"HalfRight", {2, 0, 2}, 45.0f},
                                           AngleCase{"AheadButHigher", {0, 2, 4}, -1.0f}),
                         [](const auto& param) { return std::string(param.param.Name); });

// The offsets 2, 3 and 6 give the square root of 4 + 9 + 36, which is 7. Without the height it
// would be about 6.3, so the two readings can't be confused.
TEST_F(RoleRules, DistanceCountsTheHeightToo) {
  game::Role& a = Spawn(Ally({1, 0, 1}));
  game::Role& b = Spawn(Enemy({1, 0, 1}));
  b.GetTransform().SetPosition({1.0f + 2.0f, 3.0f, 1.0f + 6.0f});
  EXPECT_FLOAT_EQ(a.Distance(b), 7.0f);
  EXPECT_FLOAT_EQ(b.Distance(a), 7.0f);
}

// Each fighter in the table fails as a target for another reason: the hero is the seeker itself,
// the ally is on its side, one enemy has no hit points and the other has no record.
TEST_F(RoleRules, NearestEnemyIsNullWithoutALivingEnemy) {
  game::Role& hero = Spawn(Hero({0, 0, 0}));
  game::Role& ally = Spawn(Ally({2, 0, 0}));
  game::Role& dead = Spawn(Enemy({4, 0, 0}));
  game::Role& reset = Spawn(Enemy({5, 0, 0}));
  dead.TheRoleData->HP = 0;
  reset.ResetState();
  EXPECT_EQ(hero.FindNearestEnemy(Front.Roles()), nullptr);
  EXPECT_EQ(reset.FindNearestEnemy(Front.Roles()), nullptr) << "a fighter without a record targets nobody";
  // With the table empty the search has nothing to walk through and must still answer null.
  Front.Table.Clear();
  EXPECT_EQ(ally.FindNearestEnemy(Front.Roles()), nullptr);
}

// Left and right are both 5 away, since 3 and 4 are the short sides of a right triangle, so only
// their order in the table can decide. The far one is spawned first to show that coming early
// doesn't beat being nearer.
TEST_F(RoleRules, NearestEnemyKeepsTheEarlierOnATieAndTakesAFarOneWhenAlone) {
  game::Role& hero = Spawn(Hero({0, 0, 0}));
  game::Role& far = Spawn(Enemy({0, 0, 90}));
  game::Role& left = Spawn(Enemy({-3, 0, 4}));
  game::Role& right = Spawn(Enemy({3, 0, 4}));
  EXPECT_EQ(hero.FindNearestEnemy(Front.Roles()), &left);
  // Put back at the end of the table, the left one now comes after the right one.
  Front.Table.Remove(left.RoleID());
  Front.Table.Add(left.RoleID(), &left);
  EXPECT_EQ(hero.FindNearestEnemy(Front.Roles()), &right);
  // With both near ones gone the enemy 90 units away is chosen, so no search radius cuts it off.
  Front.Table.Remove(left.RoleID());
  Front.Table.Remove(right.RoleID());
  EXPECT_EQ(hero.FindNearestEnemy(Front.Roles()), &far);
}

// Attacked only appends to the list. Damage is worked out later, when the queue is handled, so the
// hit points must be the same after three hits as before.
TEST_F(RoleRules, QueuedHitsWaitInArrivalOrderWithoutTouchingTheFighter) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  const int hp = enemy.TheRoleData->HP;
  enemy.Attacked(5, 10.0f, true, {1, 0, 0});
  enemy.Attacked(7, 0.0f, false, {2, 0, 0});
  enemy.Attacked(9, 50.0f, true, {3, 0, 0});
  ASSERT_EQ(enemy.AttackedDataList.size(), 3u);
  EXPECT_EQ(enemy.AttackedDataList[0].AttackPower, 5);
  EXPECT_EQ(enemy.AttackedDataList[1].AttackPower, 7);
  EXPECT_FALSE(enemy.AttackedDataList[1].BeatBack);
  EXPECT_EQ(enemy.AttackedDataList[2].ShieldBreakingRate, 50.0f);
  EXPECT_EQ(enemy.AttackedDataList[2].AttackerPosition, engine::Vector3(3, 0, 0));
  EXPECT_EQ(enemy.TheRoleData->HP, hp);
}

// HitsReserved is a limit for a fallen fighter but only a starting capacity for a living one,
// whose list may grow so that no hit is lost.
TEST_F(RoleRules, ALivingFightersQueueKeepsEveryHitPastItsRoomAFallenOnesStopsThere) {
  constexpr std::size_t room = game::Role::HitsReserved;
  game::Role& living = Spawn(Enemy({0, 0, 0}));
  game::Role& fallen = Spawn(Enemy({5, 0, 0}));
  fallen.TheRoleData->HP = 0;
  // The power equals the order of arrival, so the last entry tells which hits were kept: room + 4
  // for the living fighter, room - 1 for the fallen one.
  for (std::size_t i = 0; i < room + 5; ++i) {
    living.Attacked(static_cast<int>(i), 0.0f, true, {1, 0, 0});
    fallen.Attacked(static_cast<int>(i), 0.0f, true, {1, 0, 0});
  }
  ASSERT_EQ(living.AttackedDataList.size(), room + 5);
  EXPECT_EQ(living.AttackedDataList.back().AttackPower, static_cast<int>(room + 4));
  // The fallen fighter kept the earliest hits, in order, and its room never grew.
  ASSERT_EQ(fallen.AttackedDataList.size(), room);
  EXPECT_EQ(fallen.AttackedDataList.back().AttackPower, static_cast<int>(room - 1));
  EXPECT_EQ(fallen.AttackedDataList.capacity(), room);
}

struct NumberCase {
  const char* Name;
  FighterSetup Fighter;
  engine::Color Color;
};

class RoleJumpNumber : public RolesFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(RoleJumpNumber, FloatsTwoUnitsAboveInTheSidesColour) {
  game::Role& fighter = Spawn(GetParam().Fighter);
  // The feet are read before any frame runs, and the number is compared with them in world space
  // although it hangs below the fighter as a child.
  const engine::Vector3 feet = fighter.GetTransform().Position();
  fighter.ShowJumpNumber(12);
  RunFrames(3);  // the template's first load
  auto* number = fighter.GetGameObject().GetComponentInChildren<game::JumpNumber>();
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(number->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(number->glyphcard->GetText(), "12");
  EXPECT_EQ(number->glyphcard->TextColor, GetParam().Color);
  const engine::Vector3 at = number->GetTransform().Position();
  EXPECT_NEAR(at.x, feet.x, 1e-4f);
  EXPECT_NEAR(at.y, feet.y + 2.0f, 1e-4f);
  EXPECT_NEAR(at.z, feet.z, 1e-4f);
}

// The hero and its allies show their damage in red, enemies in white.
INSTANTIATE_TEST_SUITE_P(Sides, RoleJumpNumber,
                         ::testing::Values(NumberCase{"Hero", Hero({1, 0, 2}), {1, 0, 0, 1}},
                                           NumberCase{"Ally", Ally({-1, 0, 2}), {1, 0, 0, 1}},
                                           NumberCase{"Enemy", Enemy({4, 0, -3}), {1, 1, 1, 1}}),
                         [](const auto& param) { return std::string(param.param.Name); });

// As many numbers are shown as there are places, all before a frame runs, so none has expired and
// each place is used. Beyond JumpNumberPlaces nothing is promised about the distance.
TEST_F(RoleRules, DamageNumbersInARowStandApartInsteadOfCoveringEachOther) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  for (int hit = 0; hit < game::Role::JumpNumberPlaces; ++hit) enemy.ShowJumpNumber(10 + hit);
  RunFrames(3);
  std::vector<game::JumpNumber*> numbers;
  enemy.GetGameObject().GetComponentsInChildren(numbers);
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(game::Role::JumpNumberPlaces));
  for (std::size_t a = 0; a < numbers.size(); ++a) {
    // Starting at a + 1 compares each pair once and never a number with itself, whose distance
    // would be 0.
    for (std::size_t b = a + 1; b < numbers.size(); ++b) {
      const float apart = glm::distance(numbers[a]->GetTransform().Position(), numbers[b]->GetTransform().Position());
      EXPECT_GE(apart, 0.6f) << numbers[a]->glyphcard->GetText() << " and " << numbers[b]->glyphcard->GetText();
    }
  }
}

// Numbers are children of the fighter but belong to their own pool. If a reset left them there,
// they would go along with the fighter when it is used again.
TEST_F(RoleRules, ResettingAFighterGivesItsDamageNumbersBack) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  enemy.ShowJumpNumber(3);
  enemy.ShowJumpNumber(4);
  RunFrames(3);
  enemy.ResetState();
  EXPECT_EQ(enemy.GetGameObject().GetComponentInChildren<game::JumpNumber>(true), nullptr);
  ASSERT_NE(Loader->FindPool(game::Role::JumpNumberKey), nullptr);
  EXPECT_EQ(Loader->FindPool(game::Role::JumpNumberKey)->PoolSize(), 2);
}

TEST_F(RoleRules, ADamageNumberBackFromItsPoolShowsTheNewValueAtFullStrength) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  enemy.ShowJumpNumber(5);
  RunFrames(3);
  auto* first = enemy.GetGameObject().GetComponentInChildren<game::JumpNumber>();
  ASSERT_NE(first, nullptr);
  RaiseRoleUpdate(0.1f);
  RaiseRoleUpdate(0.1f);  // its fifth of a second is over
  ASSERT_EQ(enemy.GetGameObject().GetComponentInChildren<game::JumpNumber>(), nullptr);
  // No frames are needed this time because the template is already loaded, so the number is there
  // as soon as the call returns.
  enemy.ShowJumpNumber(7);
  auto* again = enemy.GetGameObject().GetComponentInChildren<game::JumpNumber>();
  ASSERT_EQ(again, first);  // the pool hands the same one out
  EXPECT_EQ(again->glyphcard->GetText(), "7");
  EXPECT_EQ(again->glyphcard->TextColor, engine::Color(1, 1, 1, 1));
  // The time shown has to restart at 0. If the old 0.2 seconds were kept, the reused number would
  // be over at once.
  EXPECT_EQ(again->ShownTime(), 0.0f);
}

TEST_F(RoleRules, AFighterSetUpAgainFromItsPoolKeepsItsChildrenAndShowsNumbers) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  const std::size_t children = enemy.GetGameObject().ChildCount();
  enemy.ResetState();
  // ResetState has dropped the old record, so a fresh one is handed over under the same id. The
  // child count shows that a second Init adds nothing twice.
  enemy.Init(std::make_shared<game::RoleData>("Bandit", 1, Identity::Enemy, 1, 1), enemy.RoleID());
  EXPECT_EQ(enemy.GetGameObject().ChildCount(), children);
  EXPECT_TRUE(enemy.AttackedDataList.empty());
  enemy.ShowJumpNumber(8);
  RunFrames(3);
  auto* number = enemy.GetGameObject().GetComponentInChildren<game::JumpNumber>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->glyphcard->GetText(), "8");
}

// Reset and expiry both want to return the same two numbers. Whichever comes second must do
// nothing, so the pool ends with 2.
TEST_F(RoleRules, AFighterRemovedWhileItsNumberIsInTheAirGivesTheNumberBack) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  enemy.ShowJumpNumber(1);
  RunFrames(3);
  enemy.ShowJumpNumber(2);  // in the air when the removal comes
  enemy.DisappearAfterSeconds(0.0f);
  // A delay of 0 still goes through a frame: the request reaches Front there, and resetting the
  // fighter is left to whoever receives it.
  RunFrames(1);
  ASSERT_EQ(Front.RemovedRoleIDs, std::vector<int>{enemy.RoleID()});
  enemy.ResetState();  // what the game manager does with a removed fighter
  EXPECT_EQ(enemy.GetGameObject().GetComponentInChildren<game::JumpNumber>(true), nullptr);
  RaiseRoleUpdate(0.1f);
  RaiseRoleUpdate(0.1f);  // the numbers' own expiry finds them already back
  EXPECT_EQ(Loader->FindPool(game::Role::JumpNumberKey)->PoolSize(), 2);
}

TEST_F(RoleRules, DisappearAsksTheGameToRemoveTheFighterAfterItsTime) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  enemy.DisappearAfterSeconds(3.0f);
  // 170 frames make about 2.83 seconds and 15 more about 3.08, so the request has to fall between
  // the two checks.
  RunFrames(170, 1.0f / 60.0f);
  EXPECT_TRUE(Front.RemovedRoleIDs.empty());
  RunFrames(15, 1.0f / 60.0f);
  EXPECT_EQ(Front.RemovedRoleIDs, std::vector<int>{enemy.RoleID()});
}

// The reset must cancel the pending removal. Otherwise a fighter taken from its pool again within
// that second would be removed by its former life's request.
TEST_F(RoleRules, AFighterResetBeforeItsRemovalIsNotRemovedAgain) {
  game::Role& enemy = Spawn(Enemy({0, 0, 0}));
  enemy.DisappearAfterSeconds(1.0f);
  enemy.ResetState();
  RunFrames(90);
  EXPECT_TRUE(Front.RemovedRoleIDs.empty());
}

}  // namespace
}  // namespace roles_testing
