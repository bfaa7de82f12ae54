/*
 * Checks that RoleData stores levels and hit points but looks derived stats up in the tables each
 * time they are read. The fixture writes small CSV tables, SetUp loads them, and the expected
 * numbers come from those rows. A key without a row throws out_of_range, either in the constructor
 * or at the read that needs it.
 */
#include "game/data/RoleData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "tests/game/data/TableFixture.h"

namespace {

using game::RoleData;
using Identity = game::RoleData::IdentityType;

class RoleDataTest : public game_data_testing::TableFixture {
 protected:
  // Runs after the fixture's constructor has written the CSV files, which Init needs to find in
  // place.
  void SetUp() override { game::MyCommonData::Init(); }
};

TEST_F(RoleDataTest, IdentityIsAThirtyTwoBitEnumerationWithFixedValues) {
  static_assert(std::is_same_v<std::underlying_type_t<Identity>, std::int32_t>);
  EXPECT_EQ(static_cast<int>(Identity::Player), 0);
  EXPECT_EQ(static_cast<int>(Identity::Ally), 1);
  EXPECT_EQ(static_cast<int>(Identity::Enemy), 2);
}

TEST_F(RoleDataTest, NewRecordStartsWithFullHitPointsAndStrengthOfItsLevelAndNoExperience) {
  const RoleData role("Human", 3, Identity::Ally, 2, 1);
  EXPECT_EQ(role.HP, 150);
  EXPECT_EQ(role.Strength, 40);
  EXPECT_EQ(role.Exp, 0);
  EXPECT_EQ(role.Level, 3);
  EXPECT_EQ(role.RoleType, "Human");
  EXPECT_EQ(role.TheIdentityType, Identity::Ally);
  EXPECT_EQ(role.SwordLevel, 2);
  EXPECT_EQ(role.ShieldLevel, 1);
}

TEST_F(RoleDataTest, RaisingTheLevelChangesEveryDerivedStatAtTheNextReadButNotHitPoints) {
  RoleData role("Human", 1, Identity::Player, 1, 1);
  // 77 matches no row's MaxHP, so a level change that refilled or rescaled hit points would show.
  role.HP = 77;
  EXPECT_EQ(role.MaxHP(), 100);
  role.Level = 2;
  EXPECT_EQ(role.HP, 77);
  EXPECT_EQ(role.MaxHP(), 120);
  EXPECT_EQ(role.MaxStrength(), 35);
  EXPECT_EQ(role.AttackPower(), 12);
  EXPECT_EQ(role.DefensePower(), 6);
  EXPECT_EQ(role.WalkSpeed(), 2.0f);
  EXPECT_EQ(role.RunSpeed(), 5.5f);
  EXPECT_EQ(role.ExpToNextLevel(), 80);
}

TEST_F(RoleDataTest, RaisingWeaponLevelsChangesTheWeaponRowsAtTheNextRead) {
  RoleData role("Human", 1, Identity::Player, 1, 1);
  EXPECT_EQ(role.SwordData().AttackPower, 5);
  EXPECT_EQ(role.ShieldData().DefensePower, 3);
  role.SwordLevel = 2;
  role.ShieldLevel = 2;
  EXPECT_EQ(role.SwordData().AttackPower, 9);
  EXPECT_EQ(role.ShieldData().DefensePower, 6);
}

TEST_F(RoleDataTest, RecordWithASwordLevelMissingFromTheTableFailsOnlyOnItsSword) {
  RoleData role("Human", 1, Identity::Player, 1, 1);
  // The sword table starts at level 1. Setting the field looks nothing up, and the other stats use
  // their own tables, so just the sword read fails.
  role.SwordLevel = 0;
  EXPECT_EQ(role.MaxHP(), 100);
  EXPECT_EQ(role.ShieldData().Level, 1);
  EXPECT_THROW(role.SwordData(), std::out_of_range);
}

TEST_F(RoleDataTest, RecordReadBackFromASaveConsultsNoTable) {
  RoleData role;
  // No table has an Elf row, yet filling the fields works; the lookup happens in MaxHP.
  role.RoleType = "Elf";
  role.Level = 9;
  EXPECT_EQ(role.HP, 0);
  EXPECT_THROW(role.MaxHP(), std::out_of_range);
}

struct MissingKey {
  const char* Name;
  const char* RoleType;
  int Level;
  int SwordLevel;
  int ShieldLevel;
};

// RoleDataTest already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class RoleDataMissingKey : public RoleDataTest, public ::testing::WithParamInterface<MissingKey> {};

TEST_P(RoleDataMissingKey, ConstructorFailsWhenAKeyHasNoRow) {
  const MissingKey& key = GetParam();
  EXPECT_THROW(RoleData(key.RoleType, key.Level, Identity::Enemy, key.SwordLevel, key.ShieldLevel),
               std::out_of_range);
}

// Each case breaks one key and keeps the others valid: Goblin has a row for level 1 only, and
// shields stop at level 2, so 3 is missing.
INSTANTIATE_TEST_SUITE_P(Keys, RoleDataMissingKey,
                         ::testing::Values(MissingKey{"RoleType", "Elf", 1, 1, 1}, MissingKey{"Level", "Goblin", 2, 1, 1},
                                           MissingKey{"SwordLevel", "Human", 1, 0, 1},
                                           MissingKey{"ShieldLevel", "Human", 1, 1, 3}),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
