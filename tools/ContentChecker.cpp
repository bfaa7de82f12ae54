#include "tools/ContentChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/data/MyCommonData.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MapNode.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/PrefabPathNode.h"
#include "game/world/RolePlacer.h"
#include "game/ui/AllyItem_UI.h"
#include "game/ui/AllyList_UI.h"
#include "game/ui/BagItem_UI.h"
#include "game/ui/Bag_UI.h"
#include "game/ui/HireItem_UI.h"
#include "game/ui/Hire_UI.h"
#include "game/ui/ShopItem_UI.h"
#include "game/ui/Shop_UI.h"

namespace tools {

std::vector<std::string> ContentChecker::Run() {
  _problems.clear();
  CheckTables();
  CheckTemplateList();
  CheckMaps();
  CheckAnimators();
  CheckPanels();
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

void ContentChecker::CheckPanels() {
  if (_tablesLoaded) {
    const auto& props = game::MyCommonData::PropID_PropData_Dic();
    const bool heals = std::any_of(props.begin(), props.end(), [](const auto& entry) { return entry.second.HPRecover > 0; });
    if (!heals) Problem("CSV/Prop.csv: no prop has HPRecover above 0: the ally list has no healing prop to offer");
  }
  CheckRowTemplate<game::BagItem_UI>(game::Bag_UI::SlotTemplateKey);
  CheckRowTemplate<game::BagItem_UI>(game::AllyList_UI::PropSlotTemplateKey);
  CheckRowTemplate<game::AllyItem_UI>(game::AllyList_UI::RowTemplateKey);
  CheckRowTemplate<game::ShopItem_UI>(game::Shop_UI::RowTemplateKey);
  CheckRowTemplate<game::HireItem_UI>(game::Hire_UI::RowTemplateKey);
}

template <class Row>
void ContentChecker::CheckRowTemplate(const std::string& key) {
  const std::string listFile = std::string(game::MyCommonData::PrefabPath) + ".json";
  const auto listed = _listedPaths.find(key);
  if (listed == _listedPaths.end()) {
    Problem(fmt::format("{}: no template '{}': its panel list has no rows", listFile, key));
    return;
  }
  try {
    const engine::GameObject& root = engine::TemplateLibrary::Load(listed->second);
    if (root.GetComponent<Row>() == nullptr) {
      Problem(fmt::format("{}.prefab: object '{}': a row of the '{}' list needs {} on its root", listed->second, root.Name(), key,
                          Row::StaticTypeName));
    }
  } catch (const std::exception&) {
    // The template list check has reported why it does not load.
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
