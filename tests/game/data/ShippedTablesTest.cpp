// The tables shipped in content/CSV load, and every key one table uses exists in the table it
// points into: the game looks rows up by key and a miss is an error at play time.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/resources/ContentRoot.h"
#include "game/data/MyCommonData.h"
#include "tests/support/ResetGameState.h"

namespace {

using game::MyCommonData;

// Loads the tables once for the whole suite, since the tests only read them. The reset beforehand
// drops state left by other tests, and the one afterwards keeps the shipped tables from leaking
// into later ones.
class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_support::ResetGameState();
    MyCommonData::Init();
  }
  static void TearDownTestSuite() { testing_support::ResetGameState(); }

  // The type is checked first and && stops there when it is missing, so At is not called with an
  // unknown type.
  static bool HasRole(const std::string& roleType, int level) {
    const auto& roles = MyCommonData::RoleType_Level_RoleData_Dic();
    return roles.ContainsKey(roleType) && roles.At(roleType).ContainsKey(level);
  }
};

TEST_F(ShippedTables, MapTableHasHomeAndBattleMapsNumberedWithoutGaps) {
  const auto& maps = MyCommonData::Key_MapData_Dic();
  EXPECT_TRUE(maps.ContainsKey("home"));
  int battleMaps = 0;
  for (const auto& [key, row] : maps) {
    EXPECT_EQ(key, row.Key);
    EXPECT_FALSE(row.MapPath.empty()) << key;
    if (key.starts_with("war_")) ++battleMaps;
  }
  EXPECT_GE(battleMaps, 10);
  // The count doubles as the highest number expected. With ten war_ keys, war_001 to war_010 must
  // all exist, so a gap or an oddly named key makes one lookup fail.
  for (int layer = 1; layer <= battleMaps; ++layer) EXPECT_TRUE(maps.ContainsKey(fmt::format("war_{:03}", layer))) << layer;
}

// Checks both directions: each war_ map has an enemy entry, and each enemy entry belongs to a map.
TEST_F(ShippedTables, EveryBattleMapListsEnemiesWhoseRowsAndWeaponsExist) {
  const auto& maps = MyCommonData::Key_MapData_Dic();
  const auto& enemies = MyCommonData::WarLevel_WarMapEnemyData_Dic();
  for (const auto& [key, row] : maps) {
    if (key.starts_with("war_")) {
      EXPECT_TRUE(enemies.ContainsKey(key)) << key << " has no enemies";
    }
  }
  for (const auto& [warLevel, entry] : enemies) {
    EXPECT_TRUE(maps.ContainsKey(warLevel)) << warLevel;
    // The entry keeps parallel lists, so the same index in each one describes a single enemy
    // group.
    for (int i = 0; i < entry.Count(); ++i) {
      const std::string& type = entry.RoleTypeList()[static_cast<std::size_t>(i)];
      // A level-1 row is required as well as the row for the level listed, even when the group is
      // of a higher level.
      EXPECT_TRUE(HasRole(type, 1)) << warLevel << ": " << type << " has no level-1 row";
      EXPECT_TRUE(HasRole(type, entry.RoleLevelList()[static_cast<std::size_t>(i)])) << warLevel << ": " << type;
      EXPECT_GT(entry.CountList()[static_cast<std::size_t>(i)], 0) << warLevel;
      EXPECT_TRUE(MyCommonData::Level_SwordData_Dic().ContainsKey(entry.SwordLevelList()[static_cast<std::size_t>(i)]))
          << warLevel;
      EXPECT_TRUE(MyCommonData::Level_ShieldData_Dic().ContainsKey(entry.ShieldLevelList()[static_cast<std::size_t>(i)]))
          << warLevel;
    }
  }
}

TEST_F(ShippedTables, HumanAndEveryHiredTypeHaveRowsAtEveryLevelThePlayerCanReach) {
  const auto& humanLevels = MyCommonData::RoleType_Level_RoleData_Dic().At("Human");
  ASSERT_TRUE(humanLevels.ContainsKey(1));
  // The row count serves as the top level, which holds only if levels run from 1 without gaps; the
  // loop below checks that. Hired types are then held to the same top level as Human.
  const int topLevel = static_cast<int>(humanLevels.Count());
  for (int level = 1; level <= topLevel; ++level) {
    EXPECT_TRUE(humanLevels.ContainsKey(level)) << "Human level " << level;
  }
  ASSERT_FALSE(MyCommonData::HireData_List().empty());
  for (const auto& hire : MyCommonData::HireData_List()) {
    EXPECT_GT(hire.Price, 0) << hire.RoleType;
    for (int level = 1; level <= topLevel; ++level) EXPECT_TRUE(HasRole(hire.RoleType, level)) << hire.RoleType << level;
  }
}

TEST_F(ShippedTables, SwordAndShieldLevelsRunFromOneWithoutGaps) {
  const auto& swords = MyCommonData::Level_SwordData_Dic();
  const auto& shields = MyCommonData::Level_ShieldData_Dic();
  // With n rows, finding each level from 1 to n leaves no room for a gap or a level outside that
  // range.
  for (int level = 1; level <= static_cast<int>(swords.Count()); ++level) EXPECT_TRUE(swords.ContainsKey(level)) << level;
  for (int level = 1; level <= static_cast<int>(shields.Count()); ++level) {
    EXPECT_TRUE(shields.ContainsKey(level)) << level;
  }
  EXPECT_GE(swords.Count(), 2u);
  EXPECT_GE(shields.Count(), 2u);
}

TEST_F(ShippedTables, PropsTheGameNamesExistAndEveryReturnedPropExists) {
  const auto& props = MyCommonData::PropID_PropData_Dic();
  for (const int id : {1, MyCommonData::CupPropID, MyCommonData::WaterPropID, MyCommonData::MoneyPropID}) {
    EXPECT_TRUE(props.ContainsKey(id)) << "prop " << id;
  }
  bool healing = false;
  for (const auto& [id, prop] : props) {
    // -1 means that the prop returns nothing; other values must be the id of an existing row.
    if (prop.ReturnPropID != -1) {
      EXPECT_TRUE(props.ContainsKey(prop.ReturnPropID)) << "prop " << id;
    }
    // Collects over all props, because one with a positive HPRecover is enough.
    healing = healing || prop.HPRecover > 0;
  }
  EXPECT_TRUE(healing) << "no healing prop";
}

}  // namespace
