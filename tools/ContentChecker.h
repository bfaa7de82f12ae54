#pragma once
// Checks the shipped content the way the game will use it and lists every problem, one line
// each, with its file and place ("CSV/Role.csv:12: ..."): the table files (field counts, no
// empty line between rows), the tables' cross references and ranges, every template key a
// table, map or scene names, the template path list (every template loads and carries MyObject
// and the key it is listed under), every map file the map table names (the markers the map
// change needs are there; every exit, building, fruit tree and gate is wired to its trigger
// volume, animator and target; battle maps hold a gate, a "war" exit and an exit home; home
// holds the buildings and a "war" exit; each can be walked, see WalkCheck), every sprite a table or template names (a PNG that
// decodes), every scene, every animator controller with its clips,
// and what the panels need (a healing prop for the ally list and a listed row template with its
// row component for every panel list). Used by `morrowhilldon-tools check-content` and the
// tests, against the current content root.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TableError.h"
#include "game/world/MapNode.h"

namespace engine {
class GameObject;
}

namespace game {
class Building;
class MapTransfer;
class Tree_Fruit;
}  // namespace game

namespace tools {

class ContentChecker {
 public:
  // Runs every check against the current content root.
  std::vector<std::string> Run();

 private:
  void CheckTableFiles();
  // `filesBroken`: the file checks found problems, which fail the loading too.
  void CheckTables(bool filesBroken);
  void ReportTableError(const game::TableError& error);
  void CheckTemplateList();
  void CheckRoles();
  // Every fighter template the role table names can fight (FighterTemplatesCheck.cpp).
  void CheckFighters();
  void CheckWeapons();
  void CheckEnemies();
  void CheckBattleMapsHaveEnemies();
  void CheckHires();
  void CheckProps();
  // What each battle map pays buys a healing prop (EconomyCheck.cpp).
  void CheckEconomy();
  void CheckMaps();
  void CheckScenes();
  void CheckAnimators();
  // `where` names the file and row or node that names the key or sprite.
  void CheckTemplateKey(const std::string& key, const std::string& where);
  void CheckSprite(const std::string& resourcePath, const std::string& where);
  void CheckSpritesUnder(const engine::GameObject& object, const std::string& file);
  void CheckRange(long long value, long long low, long long high, std::string_view field, const std::string& where);
  void CheckMapPieces(const std::string& mapFile, bool isBattleMap, const std::vector<game::MapNode>& nodes);
  void CheckWalking(const std::string& mapFile, bool isBattleMap, const std::vector<game::MapNode>& nodes);
  void CheckExit(const std::string& place, const game::MapTransfer& exit);
  void CheckBuilding(const std::string& place, const game::Building& building);
  void CheckTree(const std::string& place, const game::Tree_Fruit& tree);
  // The loaded template of a listed key; nullptr when it is not listed or does not load.
  const engine::GameObject* TemplateOf(const std::string& key);
  std::vector<game::MapNode> NodesOfMap(const std::string& mapKey);
  void CheckPanels();
  template <class Row>
  void CheckRowTemplate(const std::string& key);
  void Problem(std::string text);

  std::vector<std::string> _problems;
  std::set<std::string> _checkedSprites;  // resource paths already checked
  std::map<std::string, std::string> _listedPaths;  // template key -> resource path
  bool _tablesLoaded = false;
};

}  // namespace tools
