#include "game/data/MyCommonData.h"
#include "game/data/TableError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using game::MyCommonData;
using game_data_testing::Table;

// Tests that plant nothing themselves rely on the rows the base fixture provides, so changing
// those rows changes the numbers expected below.
class MyCommonDataTest : public game_data_testing::TableFixture {};

// Collects the keys in iteration order, so comparing the result with a vector checks the order as
// well as the contents. It also accepts the inner table of one role type, because it needs only an
// Entry pair type and iteration.
template <class Table>
std::vector<typename Table::Entry::first_type> KeysOf(const Table& table) {
  std::vector<typename Table::Entry::first_type> keys;
  for (const auto& [key, value] : table) keys.push_back(key);
  return keys;
}

// Init is deliberately not called here: these constants must be readable while no table is loaded.
TEST_F(MyCommonDataTest, ConstantsHaveTheirFixedValuesBeforeInit) {
  EXPECT_EQ(MyCommonData::PrefabPath, "Jsons/Prefab/PrefabPath");
  EXPECT_EQ(MyCommonData::MoneyPropID, 5);
  EXPECT_EQ(MyCommonData::CupPropID, 2);
  EXPECT_EQ(MyCommonData::WaterPropID, 3);
  EXPECT_EQ(MyCommonData::HomeMapKey, "home");
  EXPECT_EQ(MyCommonData::HomePlayerInitialPosition, "PlayerInitialPosition");
}

TEST_F(MyCommonDataTest, InitReadsEveryColumnIntoItsRowWithTablesInFileOrder) {
  MyCommonData::Init();
  const auto& home = MyCommonData::Key_MapData_Dic().At("home");
  EXPECT_EQ(home.MapPath, "Jsons/Map/home");
  EXPECT_EQ(home.SaveMapChanges, "1");
  EXPECT_EQ(home.IsBattleMap, 0);
  EXPECT_EQ(home.MapName, "家园");
  // An exact vector comparison fails on an extra key, a missing key or a changed order.
  EXPECT_EQ(KeysOf(MyCommonData::Key_MapData_Dic()), (std::vector<std::string>{"home", "war_001"}));

  // RoleRow looks up the type first and the level inside that type, so this is the Human row whose
  // Level is 2, whatever its position in the file.
  const auto& human2 = MyCommonData::RoleRow("Human", 2);
  EXPECT_EQ(human2.MaxHP, 120);
  // Exact comparison of floats works here because 5.5 has an exact binary form, as has 1.75 below.
  // A value such as 0.1f would depend on parsing and rounding.
  EXPECT_EQ(human2.RunSpeed, 5.5f);
  EXPECT_EQ(human2.ExpToNextLevel, 80);
  EXPECT_EQ(human2.HeadIconSpritePath, "Sprites/Head/Human");
  EXPECT_EQ(human2.MoneyOnDefeated, 6);
  // Human before Goblin is not alphabetical order, so a container that sorts its keys would fail
  // this line.
  EXPECT_EQ(KeysOf(MyCommonData::RoleType_Level_RoleData_Dic()), (std::vector<std::string>{"Human", "Goblin"}));
  EXPECT_EQ(KeysOf(MyCommonData::RoleType_Level_RoleData_Dic().At("Human")), (std::vector<int>{1, 2, 3}));

  EXPECT_EQ(MyCommonData::Level_ShieldData_Dic().At(2).DefenseAngle, 70);
  EXPECT_EQ(MyCommonData::Level_SwordData_Dic().At(2).AttackDistance, 1.75f);
  EXPECT_EQ(MyCommonData::PropID_PropData_Dic().At(3).ReturnPropID, 2);
  // IDs may have gaps: 4 is absent, and the tables are looked up by key and not by position.
  EXPECT_EQ(KeysOf(MyCommonData::PropID_PropData_Dic()), (std::vector<int>{1, 2, 3, 5}));
  ASSERT_EQ(MyCommonData::HireData_List().size(), 2u);
  EXPECT_EQ(MyCommonData::HireData_List()[0].RoleType, "Human");
  EXPECT_EQ(MyCommonData::HireData_List()[1].Price, 100);
  // Hire rows are reachable in two ways, by position in the list and by role type in the
  // dictionary. Both must give the same price for Goblin.
  EXPECT_EQ(MyCommonData::RoleType_HireData_Dic().At("Goblin").Price, 100);
}

TEST_F(MyCommonDataTest, RowsAfterAnEmptyLineAreIgnoredWithOneWarningNamingTheFileTheLineAndTheCount) {
  WriteTable("Hire", Table({"", "RoleType,Price", "", "Human,80", "", "Goblin,100", "Human,120", ""}));
  testing_support::LogCapture log;
  MyCommonData::Init();
  ASSERT_EQ(MyCommonData::HireData_List().size(), 1u);
  EXPECT_EQ(MyCommonData::HireData_List()[0].Price, 80);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "table CSV/Hire.csv: line 5 is empty and ends the table: the 2 row(s) after it are ignored"));
}

// Levels must be unique within one role type. The first two rows share the Human table as levels 1
// and 2, and the third repeats level 1 and is refused.
TEST_F(MyCommonDataTest, RoleRowsOfOneTypeShareOneInnerTableAndARepeatedLevelFails) {
  WriteTable("Role", Table({"", "RoleType,Level,MaxHP,MaxStrength,AttackPower,DefensePower,WalkSpeed,RunSpeed,"
                                "ExpToNextLevel,PrefabKey,HeadIconSpritePath,ExpOnDefeated,MoneyOnDefeated",
                            "", "Human,1,100,30,10,5,2,5,50,H,S,1,1", "Human,2,120,35,12,6,2,5,80,H,S,1,1",
                            "Human,1,100,30,10,5,2,5,50,H,S,1,1"}));
  testing_support::LogCapture log;
  try {
    MyCommonData::Init();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "1 in Human already exist");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "table CSV/Role, data row 2 (line 6): 1 in Human already exist"));
}

// Rows are grouped by WarLevel even when another map's row stands between them. The first and
// third rows go to war_001 and the second to war_002, with file order kept inside each group.
TEST_F(MyCommonDataTest, EnemyRowsOfOneBattleMapNeedNotBeAdjacentAndKeepFileOrder) {
  WriteTable("WarMapEnemy", Table({"", "WarLevel,RoleType,RoleLevel,Count,SwordLevel,ShieldLevel", "",
                                   "war_001,Goblin,1,3,1,1", "war_002,Human,2,1,2,1", "war_001,Human,1,2,1,2"}));
  MyCommonData::Init();
  const auto& first = MyCommonData::WarLevel_WarMapEnemyData_Dic().At("war_001");
  EXPECT_EQ(first.WarLevel(), "war_001");
  // Count is the number of enemy rows on the map, here 2, and not the number of enemies, which
  // would be 3 + 2 = 5.
  EXPECT_EQ(first.Count(), 2);
  EXPECT_EQ(first.RoleTypeList(), (std::vector<std::string>{"Goblin", "Human"}));
  EXPECT_EQ(first.CountList(), (std::vector<int>{3, 2}));
  std::string roleType;
  int level = 0, count = 0, sword = 0, shield = 0;
  // The index is a position within this map's lists, so 1 selects the file's third data row. The
  // outputs are filled in the order role type, role level, count, sword level, shield level.
  first.GetEnemyData(1, roleType, level, count, sword, shield);
  EXPECT_EQ(roleType, "Human");
  EXPECT_EQ(std::vector<int>({level, count, sword, shield}), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(MyCommonData::WarLevel_WarMapEnemyData_Dic().At("war_002").Count(), 1);
  // Valid indexes run from 0 to Count() - 1. With two rows, 2 is the first index past the end, and
  // a negative index is refused in the same way.
  EXPECT_THROW(first.GetEnemyData(2, roleType, level, count, sword, shield), std::out_of_range);
  EXPECT_THROW(first.GetEnemyData(-1, roleType, level, count, sword, shield), std::out_of_range);
}

// A prop that gives nothing back carries -1 in ReturnPropID, which the loader must accept although
// it is no prop's ID.
TEST_F(MyCommonDataTest, PropWithoutHealingOrReturnLoads) {
  MyCommonData::Init();
  const auto& money = MyCommonData::PropID_PropData_Dic().At(5);
  EXPECT_EQ(money.HPRecover, 0);
  EXPECT_EQ(money.ReturnPropID, -1);
  EXPECT_EQ(money.Name, "金币");
}

TEST_F(MyCommonDataTest, SecondInitReadsNoResourceAndKeepsTheSameTables) {
  MyCommonData::Init();
  const auto* maps = &MyCommonData::Key_MapData_Dic();
  const auto* hires = &MyCommonData::HireData_List();
  // With every resource gone, an Init that tried to read any table again would throw, so reaching
  // the next checks proves that nothing was read.
  for (const char* name : {"Map", "Role", "Shield", "Sword", "WarMapEnemy", "Prop", "Hire"}) RemoveTable(name);
  MyCommonData::Init();
  // Comparing addresses shows that the tables were not rebuilt, so references taken after the
  // first Init stay usable after the second.
  EXPECT_EQ(&MyCommonData::Key_MapData_Dic(), maps);
  EXPECT_EQ(&MyCommonData::HireData_List(), hires);
}

// Reading too early is a logic_error and not an empty table, so a forgotten Init cannot pass for a
// table without rows.
TEST_F(MyCommonDataTest, TableIsNotReadableBeforeItLoads) {
  EXPECT_THROW(MyCommonData::Key_MapData_Dic(), std::logic_error);
  EXPECT_THROW(MyCommonData::HireData_List(), std::logic_error);
}

TEST_F(MyCommonDataTest, MissingKeyIsAnErrorNamingTheTableAndTheKey) {
  MyCommonData::Init();
  try {
    MyCommonData::Level_SwordData_Dic().At(7);
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    // The message names the table without its .csv extension and gives the key as text, also when
    // the key is an int.
    EXPECT_STREQ(error.what(), "CSV/Sword has no key 7");
  }
  // Both steps of the lookup can fail: Human exists but has no level 4, while Elf is missing at
  // the first step.
  EXPECT_THROW(MyCommonData::RoleRow("Human", 4), std::out_of_range);
  EXPECT_THROW(MyCommonData::RoleRow("Elf", 1), std::out_of_range);
  // ContainsKey is the way to ask about a key that may be absent, since At throws for it.
  EXPECT_FALSE(MyCommonData::Key_MapData_Dic().ContainsKey("war_002"));
}

// One bad table and what Init must do about it. Name becomes part of the test's name, so it must
// be unique within its suite and hold only letters, digits or underscores.
struct FailingTable {
  const char* Name;
  const char* Table;
  // An empty text means that the resource is removed, not that an empty file is written.
  std::string Text;
  const char* Message;  // empty: only the error's type is fixed
  // The first table in load order whose accessor must still throw after the failure.
  const char* FirstUnloaded;
};

class MyCommonDataFailure : public game_data_testing::TableFixture,
                            public ::testing::WithParamInterface<FailingTable> {};

// Calls the accessor only to see whether it throws, and discards the result. The names must match
// the ones in the load order below: an unknown name calls no accessor and would count as loaded.
bool Loaded(const std::string& table) {
  try {
    if (table == "Map") MyCommonData::Key_MapData_Dic();
    if (table == "Role") MyCommonData::RoleType_Level_RoleData_Dic();
    if (table == "Shield") MyCommonData::Level_ShieldData_Dic();
    if (table == "Sword") MyCommonData::Level_SwordData_Dic();
    if (table == "WarMapEnemy") MyCommonData::WarLevel_WarMapEnemyData_Dic();
    if (table == "Prop") MyCommonData::PropID_PropData_Dic();
    if (table == "Hire") MyCommonData::HireData_List();
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

// For a bad Sword table, Map, Role and Shield must be readable afterwards, while Sword,
// WarMapEnemy, Prop and Hire must not be.
TEST_P(MyCommonDataFailure, BadTableStopsInitLeavingItAndTheLaterTablesUnloaded) {
  const FailingTable& failing = GetParam();
  if (failing.Text.empty()) {
    RemoveTable(failing.Table);
  } else {
    WriteTable(failing.Table, failing.Text);
  }
  testing_support::LogCapture log;
  try {
    MyCommonData::Init();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    if (*failing.Message) {
      EXPECT_STREQ(error.what(), failing.Message);
    }
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("table CSV/") + failing.Table));
  // This must repeat the order in which Init loads the tables; moving a table there without moving
  // it here makes the cases fail.
  const std::vector<std::string> order{"Map", "Role", "Shield", "Sword", "WarMapEnemy", "Prop", "Hire"};
  bool unloaded = false;
  for (const std::string& table : order) {
    // Once the first unloaded table is reached the flag stays true, so each later table is
    // expected to be unloaded too.
    unloaded = unloaded || table == failing.FirstUnloaded;
    EXPECT_EQ(Loaded(table), !unloaded) << table;
  }
}

const std::string PropHeader = "PropID,Name,BuyPrice,SellPrice,IsTradable,Description,SpritePath,HPRecover,ReturnPropID";
const std::string SwordHeader = "Level,AttackPower,PrefabKey,ShieldBreakingRate,AttackDistance,UpgradeCost";

// Each case spoils one thing. In the Prop rows the third field is BuyPrice, so "1,a,,1" leaves it
// empty, and " 1" shows that blanks are not trimmed. ShortRow gives four fields for six columns.
// The word "inf" is refused although the C library's float parser would accept it. Repeated keys
// are refused for Map, Sword, Prop and Hire alike, even when the rest of the row differs.
INSTANTIATE_TEST_SUITE_P(
    Tables, MyCommonDataFailure,
    ::testing::Values(
        FailingTable{"MissingResource", "Shield", "", "", "Shield"},
        FailingTable{"NoHeader", "Map", "just one line", "", "Map"},
        FailingTable{"MissingColumn", "Hire", Table({"", "RoleType", "", "Human"}), "dic not contain Price", "Hire"},
        FailingTable{"ShortRow", "Sword", Table({"", SwordHeader, "", "1,5,Sword_1"}), "", "Sword"},
        FailingTable{"EmptyIntField", "Prop", Table({"", PropHeader, "", "1,a,,1,1,d,s,0,-1"}),
                     "number format: column BuyPrice holds \"\", not an integer", "Prop"},
        FailingTable{"FractionInIntColumn", "Prop", Table({"", PropHeader, "", "1,a,1.5,1,1,d,s,0,-1"}),
                     "number format: column BuyPrice holds \"1.5\", not an integer", "Prop"},
        FailingTable{"BlankInIntColumn", "Prop", Table({"", PropHeader, "", "1,a, 1,1,1,d,s,0,-1"}),
                     "number format: column BuyPrice holds \" 1\", not an integer", "Prop"},
        FailingTable{"IntOutOfRange", "Prop", Table({"", PropHeader, "", "1,a,99999999999,1,1,d,s,0,-1"}),
                     "number format: column BuyPrice holds \"99999999999\", out of the int range", "Prop"},
        FailingTable{"WordInFloatColumn", "Sword", Table({"", SwordHeader, "", "1,5,Sword_1,20,far,100"}),
                     "number format: column AttackDistance holds \"far\", not a decimal number", "Sword"},
        FailingTable{"InfinityInFloatColumn", "Sword", Table({"", SwordHeader, "", "1,5,Sword_1,20,inf,100"}),
                     "number format: column AttackDistance holds \"inf\", not a decimal number", "Sword"},
        FailingTable{"RepeatedMapKey", "Map",
                     Table({"", "Key,MapPath,SaveMapChanges,IsBattleMap,MapName", "", "home,a,0,0,x", "home,b,0,0,y"}),
                     "CSV/Map already has key home", "Map"},
        FailingTable{"RepeatedSwordLevel", "Sword",
                     Table({"", SwordHeader, "", "1,5,S,20,1.5,100", "1,6,S,20,1.5,100"}),
                     "CSV/Sword already has key 1", "Sword"},
        FailingTable{"RepeatedPropID", "Prop",
                     Table({"", PropHeader, "", "5,a,1,1,1,d,s,0,-1", "5,b,1,1,1,d,s,0,-1"}),
                     "CSV/Prop already has key 5", "Prop"},
        FailingTable{"RepeatedHireType", "Hire", Table({"", "RoleType,Price", "", "Human,1", "Human,2"}),
                     "CSV/Hire already has key Human", "Hire"}),
    [](const auto& test) { return std::string(test.param.Name); });

// Two limits apply to rows under this header. Count must be 1 to 200 in each row, and all rows of
// one map together may hold 500. In TooManyEnemiesOnOneMap each row is within its own limit, but
// 200 + 200 + 101 = 501 is one too many.
const std::string EnemyHeader = "WarLevel,RoleType,RoleLevel,Count,SwordLevel,ShieldLevel";
const std::string RoleHeader =
    "RoleType,Level,MaxHP,MaxStrength,AttackPower,DefensePower,WalkSpeed,RunSpeed,ExpToNextLevel,PrefabKey,"
    "HeadIconSpritePath,ExpOnDefeated,MoneyOnDefeated";

// Numbers the game would build or add up past what it can hold are refused as the table loads.
INSTANTIATE_TEST_SUITE_P(
    Ranges, MyCommonDataFailure,
    ::testing::Values(
        FailingTable{"EnemyCountOfTheIntLimit", "WarMapEnemy", Table({"", EnemyHeader, "", "war_001,Goblin,1,2147483647,1,1"}),
                     "column Count holds 2147483647, out of its range 1 to 200", "WarMapEnemy"},
        FailingTable{"NoEnemies", "WarMapEnemy", Table({"", EnemyHeader, "", "war_001,Goblin,1,0,1,1"}),
                     "column Count holds 0, out of its range 1 to 200", "WarMapEnemy"},
        FailingTable{"TooManyEnemiesOnOneMap", "WarMapEnemy",
                     Table({"", EnemyHeader, "", "war_001,Goblin,1,200,1,1", "war_001,Human,1,200,1,1",
                            "war_001,Goblin,1,101,1,1"}),
                     "war_001 would hold 501 enemies, more than 500", "WarMapEnemy"},
        FailingTable{"EnemyLevelZero", "WarMapEnemy", Table({"", EnemyHeader, "", "war_001,Goblin,0,2,1,1"}),
                     "column RoleLevel holds 0, out of its range 1 to 1000", "WarMapEnemy"},
        FailingTable{"RoleLevel999999", "Role", Table({"", RoleHeader, "", "Human,999999,100,30,10,5,2,5,50,H,S,1,1"}),
                     "column Level holds 999999, out of its range 1 to 1000", "Role"},
        FailingTable{"RunSpeedPastItsRange", "Role", Table({"", RoleHeader, "", "Human,1,100,30,10,5,2,5000,50,H,S,1,1"}),
                     "column RunSpeed holds 5000, out of its range 0 to 100", "Role"},
        FailingTable{"NegativeHitPoints", "Role", Table({"", RoleHeader, "", "Human,1,-100,30,10,5,2,5,50,H,S,1,1"}),
                     "column MaxHP holds -100, out of its range 1 to 100000000", "Role"},
        FailingTable{"NegativePrice", "Prop", Table({"", PropHeader, "", "1,a,-5,1,1,d,s,0,-1"}),
                     "column BuyPrice holds -5, out of its range 0 to 1000000000", "Prop"},
        FailingTable{"TradableTwo", "Prop", Table({"", PropHeader, "", "1,a,5,1,2,d,s,0,-1"}),
                     "column IsTradable holds 2, out of its range 0 to 1", "Prop"},
        FailingTable{"SwordLevelZero", "Sword", Table({"", SwordHeader, "", "0,5,S,20,1.5,100"}),
                     "column Level holds 0, out of its range 1 to 1000", "Sword"},
        FailingTable{"ShieldAnglePastAFullTurn", "Shield",
                     Table({"", "Level,DefensePower,PrefabKey,ShieldBreakingResistanceRate,DefenseAngle,UpgradeCost", "",
                            "1,3,Shield_1,10,720,100"}),
                     "column DefenseAngle holds 720, out of its range 0 to 360", "Shield"},
        FailingTable{"NegativeHirePrice", "Hire", Table({"", "RoleType,Price", "", "Human,-1"}),
                     "column Price holds -1, out of its range 0 to 1000000000", "Hire"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(MyCommonDataTest, ATableThatFailsNamesItsFileLineAndColumn) {
  WriteTable("WarMapEnemy", Table({"", EnemyHeader, "", "war_001,Goblin,1,3,1,1", "war_001,Goblin,1,2147483647,1,1"}));
  testing_support::LogCapture log;
  try {
    MyCommonData::Init();
    FAIL() << "no error";
  } catch (const game::TableError& error) {
    EXPECT_EQ(error.Place(), "CSV/WarMapEnemy.csv:5:4 (Count)");
    EXPECT_EQ(error.Line(), 5);
    EXPECT_EQ(error.Column(), 4);
  }
  // The same row is data row 1 here because data rows count from 0, whereas the line and column
  // count from 1.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "table CSV/WarMapEnemy, data row 1 (line 5, column 4 Count): column Count"));
}

// The second row was meant to hold 2,5 as one number but splits into seven fields for six columns.
// AttackDistance receives 2, UpgradeCost receives 5, and the final 100 has no column and is
// ignored. Such a row loads without an error.
TEST_F(MyCommonDataTest, CommaAsDecimalPointSplitsTheFieldWhileAPointParses) {
  WriteTable("Sword", Table({"", "Level,AttackPower,PrefabKey,ShieldBreakingRate,AttackDistance,UpgradeCost", "",
                             "1,5,Sword_1,20,2.5,100", "2,5,Sword_2,20,2,5,100"}));
  MyCommonData::Init();
  EXPECT_EQ(MyCommonData::Level_SwordData_Dic().At(1).AttackDistance, 2.5f);
  EXPECT_EQ(MyCommonData::Level_SwordData_Dic().At(2).AttackDistance, 2.0f);
  EXPECT_EQ(MyCommonData::Level_SwordData_Dic().At(2).UpgradeCost, 5);
}

// A failed Init can be repeated. The tables loaded before the failure are kept, and loading goes
// on from the one that failed.
TEST_F(MyCommonDataTest, InitAfterAFailureLoadsTheFixedTableAndTheOnesAfterIt) {
  RemoveTable("Prop");
  EXPECT_THROW(MyCommonData::Init(), std::runtime_error);
  // Taken after the failure, to show below that the second Init keeps this table and does not load
  // it again.
  const auto* maps = &MyCommonData::Key_MapData_Dic();
  WriteTable("Prop", Table({"", PropHeader, "", "5,金币,1,1,0,钱,s,0,-1"}));
  MyCommonData::Init();
  EXPECT_EQ(&MyCommonData::Key_MapData_Dic(), maps);
  EXPECT_EQ(MyCommonData::PropID_PropData_Dic().Count(), 1u);
  // The first Init stopped at Prop and never reached Hire, so these two rows come from the second
  // call.
  EXPECT_EQ(MyCommonData::HireData_List().size(), 2u);
}

}  // namespace
