#pragma once
// Checks the shipped content the way the game will use it and lists every problem with its
// file and place: the data tables, the template path list (every template loads and carries
// MyObject and the key it is listed under) and every map file the map table names (every
// node's key is listed; the markers the map change needs are there; every exit, building,
// fruit tree and gate is wired to its trigger volume, animator and target; battle maps hold a
// gate, a "war" exit and an exit home; home holds the buildings and a "war" exit), and every
// animator controller with its clips.

#include <map>
#include <string>
#include <vector>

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
  void CheckTables();
  void CheckTemplateList();
  void CheckMaps();
  void CheckMapPieces(const std::string& mapFile, bool isBattleMap, const std::vector<game::MapNode>& nodes);
  void CheckExit(const std::string& place, const game::MapTransfer& exit);
  void CheckBuilding(const std::string& place, const game::Building& building);
  void CheckTree(const std::string& place, const game::Tree_Fruit& tree);
  // The loaded template of a listed key; nullptr when it is not listed or does not load.
  const engine::GameObject* TemplateOf(const std::string& key);
  std::vector<game::MapNode> NodesOfMap(const std::string& mapKey);
  void CheckAnimators();
  void Problem(std::string text);

  std::vector<std::string> _problems;
  std::map<std::string, std::string> _listedPaths;  // template key -> resource path
  bool _tablesLoaded = false;
};

}  // namespace tools
