/*
 * Gives table tests a private content folder with a small, known set of CSV files. The constructor
 * resets the game state, points ContentRoot at the folder and writes the tables; tests may then
 * replace or remove one, and the destructor resets the state again. Parsing is left to whoever
 * loads the tables afterwards.
 */
#include "tests/game/data/TableFixture.h"

#include <fstream>

#include "engine/resources/ContentRoot.h"
#include "game/data/MyCommonData.h"
#include "tests/support/ResetGameState.h"

namespace game_data_testing {

// Puts line ends between lines but none after the last, so callers pass a final empty string to
// get one: {"a", "b", ""} gives "a\r\nb\r\n".
std::string Table(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (const std::string_view line : lines) {
    if (!first) text += "\r\n";
    first = false;
    text += line;
  }
  return text;
}

namespace {

// Level 1 needs 50 experience, level 2 80 and level 3 200; level 3 has MaxHP 150, MaxStrength 40.
const char* const RoleRows[] = {
    "RoleType,Level,MaxHP,MaxStrength,AttackPower,DefensePower,WalkSpeed,RunSpeed,ExpToNextLevel,PrefabKey,"
    "HeadIconSpritePath,ExpOnDefeated,MoneyOnDefeated",
    "Human,1,100,30,10,5,2,5,50,Human,Sprites/Head/Human,10,5",
    "Human,2,120,35,12,6,2,5.5,80,Human,Sprites/Head/Human,12,6",
    "Human,3,150,40,15,8,2.5,6,200,Human,Sprites/Head/Human,15,8",
    "Goblin,1,60,20,8,2,1.5,4,30,Goblin,Sprites/Head/Goblin,20,10",
};

// Binary mode keeps the \r\n from Table as written; text mode on Windows would turn it into
// \r\r\n.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TableFixture::TableFixture() : _root(_folder / "content") {
  testing_support::ResetGameState();
  engine::resources::ContentRoot::SetRoot(_root);
  // These tables share one layout: a title line, the column names, a note line, then the rows.
  WriteTable("Map", Table({"maps", "Key,MapPath,SaveMapChanges,IsBattleMap,MapName", "note",
                           "home,Jsons/Map/home,1,0,家园", "war_001,Jsons/Map/war_001,0,1,战场一", ""}));
  // The note goes between RoleRows[0], which holds the column names, and the data rows, so the
  // array cannot be passed as one block.
  WriteTable("Role", Table({"roles", RoleRows[0], "note", RoleRows[1], RoleRows[2], RoleRows[3], RoleRows[4], ""}));
  WriteTable("Shield", Table({"shields", "Level,DefensePower,PrefabKey,ShieldBreakingResistanceRate,DefenseAngle,UpgradeCost",
                              "note", "1,3,Shield_1,10,60,100", "2,6,Shield_2,20,70,200", ""}));
  WriteTable("Sword", Table({"swords", "Level,AttackPower,PrefabKey,ShieldBreakingRate,AttackDistance,UpgradeCost",
                             "note", "1,5,Sword_1,20,1.5,100", "2,9,Sword_2,30,1.75,200", ""}));
  WriteTable("WarMapEnemy", Table({"enemies", "WarLevel,RoleType,RoleLevel,Count,SwordLevel,ShieldLevel", "note",
                                   "war_001,Goblin,1,3,1,1", ""}));
  // Prop 3 returns prop 2, the one link between rows here; the others use -1. Id 4 is left out, so
  // ids are not consecutive.
  WriteTable("Prop", Table({"props", "PropID,Name,BuyPrice,SellPrice,IsTradable,Description,SpritePath,HPRecover,ReturnPropID",
                            "note", "1,果子,5,2,1,恢复少量生命,Sprites/Prop/1,10,-1", "2,空杯,3,1,1,可以装水,Sprites/Prop/2,0,-1",
                            "3,一杯水,4,1,0,恢复生命,Sprites/Prop/3,20,2", "5,金币,1,1,0,钱,Sprites/Prop/5,0,-1", ""}));
  WriteTable("Hire", Table({"hire", "RoleType,Price", "note", "Human,300", "Goblin,100", ""}));
}

TableFixture::~TableFixture() { testing_support::ResetGameState(); }

void TableFixture::WriteTable(std::string_view name, const std::string& text) {
  Write(_root / "CSV" / (std::string(name) + ".csv"), text);
  // Content read earlier may still be cached, so without this a rewritten table could be read with
  // its old text.
  engine::resources::ContentRoot::ClearCache();
}

void TableFixture::RemoveTable(std::string_view name) {
  // Removing a table that does not exist is no error.
  std::filesystem::remove(_root / "CSV" / (std::string(name) + ".csv"));
  engine::resources::ContentRoot::ClearCache();
}

}  // namespace game_data_testing
