// The fighter templates the role table names, checked for what the game drives (a fighter
// that cannot fight leaves its battle map uncleared for ever): one problem per missing piece,
// naming the template file and the piece.

#include <fmt/format.h>

#include <exception>
#include <set>

#include "engine/templates/TemplateLibrary.h"
#include "game/data/MyCommonData.h"
#include "game/roles/FighterCheck.h"
#include "tools/ContentChecker.h"

namespace tools {

void ContentChecker::CheckFighters() {
  std::set<std::string> keys;
  for (const auto& [roleType, levels] : game::MyCommonData::RoleType_Level_RoleData_Dic()) {
    for (const auto& [level, row] : levels) keys.insert(row.PrefabKey);
  }
  for (const std::string& key : keys) {
    const auto listed = _listedPaths.find(key);
    if (listed == _listedPaths.end()) continue;  // reported by the template key check
    try {
      const engine::GameObject& root = engine::TemplateLibrary::Load(listed->second);
      for (const std::string& problem : game::FighterCheck::Problems(root)) {
        Problem(fmt::format("{}.prefab: fighter '{}': {}", listed->second, root.Name(), problem));
      }
    } catch (const std::exception&) {
      // A template that does not load is reported by the template list check.
    }
  }
}

}  // namespace tools
