#include "tools/ContentChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/data/MyCommonData.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MapNode.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/PrefabPathNode.h"
#include "game/world/Building.h"
#include "game/world/Building_Hire.h"
#include "game/world/Building_Shop.h"
#include "game/world/Building_WeaponUpgrade.h"
#include "game/world/Building_Well.h"
#include "game/world/GateController.h"
#include "game/world/MapTransfer.h"
#include "game/world/MyInteractableObject.h"
#include "game/world/OpenGateOnMapClear.h"
#include "game/world/RolePlacer.h"
#include "game/world/Tree_Fruit.h"
#include "engine/physics/Collider.h"

namespace tools {

std::vector<std::string> ContentChecker::Run() {
  _problems.clear();
  CheckTables();
  CheckTemplateList();
  CheckMaps();
  CheckAnimators();
  return _problems;
}

void ContentChecker::Problem(std::string text) { _problems.push_back(std::move(text)); }

void ContentChecker::CheckTables() {
  try {
    game::MyCommonData::Init();
    _tablesLoaded = true;
  } catch (const std::exception& error) {
    Problem(fmt::format("tables: {}", error.what()));
  }
}

void ContentChecker::CheckTemplateList() {
  const std::string listFile = std::string(game::MyCommonData::PrefabPath) + ".json";
  std::vector<game::PrefabPathNode> nodes;
  try {
    game::MyJsonTool document;
    document.LoadJson_ByJsonFilePath_ResourcesLoad(std::string(game::MyCommonData::PrefabPath));
    nodes = document.GetList<game::PrefabPathNode>("nodes");
  } catch (const std::exception& error) {
    Problem(fmt::format("{}: {}", listFile, error.what()));
    return;
  }
  for (const auto& node : nodes) {
    if (!_listedPaths.emplace(node.Key, node.Path).second) {
      Problem(fmt::format("{}: key '{}' is listed twice", listFile, node.Key));
      continue;
    }
    try {
      const engine::GameObject& root = engine::TemplateLibrary::Load(node.Path);
      if (root.GetComponent<game::MyObject>() == nullptr) {
        Problem(fmt::format("{}.prefab: object '{}': the root has no MyObject", node.Path, root.Name()));
      }
      const auto* description = root.GetComponent<game::MyPrefabDescription>();
      if (description == nullptr || description->Key() != node.Key) {
        Problem(fmt::format("{}.prefab: object '{}': listed as '{}' but its MyPrefabDescription says '{}'", node.Path,
                            root.Name(), node.Key, description ? description->Key() : std::string("nothing")));
      }
    } catch (const std::exception& error) {
      Problem(fmt::format("{}: key '{}': {}", listFile, node.Key, error.what()));
    }
  }
}

void ContentChecker::CheckMaps() {
  if (!_tablesLoaded) return;
  for (const auto& [key, map] : game::MyCommonData::Key_MapData_Dic()) {
    const std::string mapFile = map.MapPath + ".json";
    std::vector<game::MapNode> nodes;
    try {
      game::MyJsonTool document;
      document.LoadJson_ByJsonFilePath_ResourcesLoad(map.MapPath);
      nodes = document.GetList<game::MapNode>("nodes");
    } catch (const std::exception& error) {
      Problem(fmt::format("{} (map '{}'): {}", mapFile, key, error.what()));
      continue;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (!_listedPaths.contains(nodes[i].Key)) {
        Problem(fmt::format("{}: node {} '{}': key '{}' is not in the template path list", mapFile, i, nodes[i].Name, nodes[i].Key));
      }
    }
    CheckMapPieces(mapFile, map.IsBattleMap != 0, nodes);
    // The map change places the fighters on these markers.
    const std::vector<std::string> markers =
        map.IsBattleMap != 0 ? std::vector<std::string>{"PlayerInitialPosition_Player", "PlayerInitialPosition_Enemy"}
                             : std::vector<std::string>{std::string(game::MyCommonData::HomePlayerInitialPosition)};
    for (const std::string& marker : markers) {
      auto found = std::find_if(nodes.begin(), nodes.end(), [&](const game::MapNode& node) { return node.Name == marker; });
      if (found == nodes.end()) {
        Problem(fmt::format("{}: no marker named '{}'", mapFile, marker));
        continue;
      }
      auto path = _listedPaths.find(found->Key);
      if (path == _listedPaths.end()) continue;  // reported above
      try {
        if (engine::TemplateLibrary::Load(path->second).GetComponent<game::RolePlacer>() == nullptr) {
          Problem(fmt::format("{}: marker '{}' (key '{}') has no RolePlacer", mapFile, marker, found->Key));
        }
      } catch (const std::exception&) {
        // a template that does not load is reported with the template list
      }
    }
  }
}

namespace {

// The trigger volume a relay listens to: a trigger collider on the relay's own object.
bool HasTriggerVolume(const game::MyInteractableObject& relay) {
  for (const auto* collider : relay.GetGameObject().GetComponents<engine::physics::Collider>()) {
    if (collider->IsTrigger()) return true;
  }
  return false;
}

std::string MarkerOnMap(const std::vector<game::MapNode>& nodes, const std::string& name) {
  for (const auto& node : nodes) {
    if (node.Name == name) return node.Key;
  }
  return {};
}

}  // namespace

const engine::GameObject* ContentChecker::TemplateOf(const std::string& key) {
  const auto path = _listedPaths.find(key);
  if (path == _listedPaths.end()) return nullptr;
  try {
    return &engine::TemplateLibrary::Load(path->second);
  } catch (const std::exception&) {
    return nullptr;  // reported with the template list
  }
}

std::vector<game::MapNode> ContentChecker::NodesOfMap(const std::string& mapKey) {
  try {
    game::MyJsonTool document;
    document.LoadJson_ByJsonFilePath_ResourcesLoad(game::MyCommonData::Key_MapData_Dic().At(mapKey).MapPath);
    return document.GetList<game::MapNode>("nodes");
  } catch (const std::exception&) {
    return {};  // reported with that map
  }
}

void ContentChecker::CheckMapPieces(const std::string& mapFile, bool isBattleMap, const std::vector<game::MapNode>& nodes) {
  std::map<std::string, int> names;
  int warExits = 0, homeExits = 0, gates = 0;
  std::set<std::string> buildings;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const game::MapNode& node = nodes[i];
    const std::string place = fmt::format("{}: node {} '{}'", mapFile, i, node.Name);
    if (++names[node.Name] == 2) Problem(fmt::format("{}: the name is used twice, so only the first can be found", place));
    const engine::GameObject* piece = TemplateOf(node.Key);
    if (piece == nullptr) continue;
    if (const auto* exit = piece->GetComponent<game::MapTransfer>()) {
      CheckExit(place, *exit);
      if (exit->mapKey == game::MapTransfer::NextBattleMapKey) ++warExits;
      if (exit->mapKey == game::MyCommonData::HomeMapKey) ++homeExits;
    }
    if (const auto* building = piece->GetComponent<game::Building>()) {
      CheckBuilding(place, *building);
      buildings.insert(std::string(building->TypeName()));
    }
    if (const auto* tree = piece->GetComponent<game::Tree_Fruit>()) CheckTree(place, *tree);
    if (piece->GetComponent<game::OpenGateOnMapClear>() != nullptr) {
      ++gates;
      if (piece->GetComponent<game::GateController>() == nullptr ||
          piece->GetComponent<engine::animation::Animator>() == nullptr) {
        Problem(fmt::format("{}: the gate opener has no GateController and Animator beside it", place));
      }
    }
  }
  if (isBattleMap) {
    if (gates == 0) Problem(fmt::format("{}: a battle map needs a gate that opens on clear", mapFile));
    if (warExits == 0) Problem(fmt::format("{}: a battle map needs a \"war\" exit", mapFile));
    if (homeExits == 0) Problem(fmt::format("{}: a battle map needs an exit home", mapFile));
    return;
  }
  if (warExits == 0) Problem(fmt::format("{}: the home map needs a \"war\" exit", mapFile));
  for (const char* needed : {"Building_Shop", "Building_Hire", "Building_WeaponUpgrade", "Building_Well"}) {
    if (!buildings.contains(needed)) Problem(fmt::format("{}: the home map has no {}", mapFile, needed));
  }
}

void ContentChecker::CheckExit(const std::string& place, const game::MapTransfer& exit) {
  const game::MyInteractableObject* relay = exit._myInteractableObject ? exit._myInteractableObject.Get()
                                                                       : exit.GetComponent<game::MyInteractableObject>();
  if (relay == nullptr || !HasTriggerVolume(*relay)) {
    Problem(fmt::format("{}: the exit has no MyInteractableObject on a trigger volume", place));
  }
  if (exit.mapKey.empty() || exit.mapKey == game::MapTransfer::NextBattleMapKey) return;
  if (!game::MyCommonData::Key_MapData_Dic().ContainsKey(exit.mapKey)) {
    Problem(fmt::format("{}: the exit leads to '{}', which CSV/Map lacks", place, exit.mapKey));
    return;
  }
  const std::string markerKey = MarkerOnMap(NodesOfMap(exit.mapKey), exit.playerInitialPositionName);
  const engine::GameObject* marker = markerKey.empty() ? nullptr : TemplateOf(markerKey);
  if (marker == nullptr || marker->GetComponent<game::RolePlacer>() == nullptr) {
    Problem(fmt::format("{}: the exit's marker '{}' is not a RolePlacer marker on map '{}'", place,
                        exit.playerInitialPositionName, exit.mapKey));
  }
}

void ContentChecker::CheckBuilding(const std::string& place, const game::Building& building) {
  if (!building.interactableObject || !HasTriggerVolume(*building.interactableObject)) {
    Problem(fmt::format("{}: {} has no interactableObject on a trigger volume", place, building.TypeName()));
  }
}

void ContentChecker::CheckTree(const std::string& place, const game::Tree_Fruit& tree) {
  const auto* relay = tree.GetGameObject().GetComponentInChildren<game::MyInteractableObject>(true);
  if (relay == nullptr || !HasTriggerVolume(*relay)) {
    Problem(fmt::format("{}: the fruit tree has no MyInteractableObject on a trigger volume", place));
  }
  if (!tree.tree_HaveFruit || !tree.tree_NoFruit) Problem(fmt::format("{}: the fruit tree lacks one of its looks", place));
}

void ContentChecker::CheckAnimators() {
  const auto folder = engine::resources::ContentRoot::Root() / "Animators";
  if (!std::filesystem::is_directory(folder)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // Loading a controller loads every clip its states play.
    try {
      engine::animation::AnimatorController::Load("Animators/" + file.stem().string());
    } catch (const std::exception& error) {
      Problem(error.what());
    }
  }
}

}  // namespace tools
