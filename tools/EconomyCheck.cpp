// The economy rule of the tables: every battle map pays, from the money its enemies drop, at
// least the cheapest healing prop the shop sells, so that a hero who clears a map can always
// heal on his way on. (A map that pays less leaves a hero at the start of the chain with no way
// to buy healing: the first maps are the ones a new hero replays after every death.)

#include <fmt/format.h>

#include <limits>
#include <string>

#include "game/data/MyCommonData.h"
#include "tools/ContentChecker.h"

namespace tools {

void ContentChecker::CheckEconomy() {
  using game::MyCommonData;
  const MyCommonData::PropData* cheapest = nullptr;
  for (const auto& [id, prop] : MyCommonData::PropID_PropData_Dic()) {
    if (prop.IsTradable == 1 && prop.HPRecover > 0 && (cheapest == nullptr || prop.BuyPrice < cheapest->BuyPrice)) cheapest = &prop;
  }
  if (cheapest == nullptr) {
    Problem("CSV/Prop.csv: the shop sells no healing prop (a prop with IsTradable 1 and HPRecover above 0)");
    return;
  }
  const auto& roles = MyCommonData::RoleType_Level_RoleData_Dic();
  for (const auto& [map, enemies] : MyCommonData::WarLevel_WarMapEnemyData_Dic()) {
    long long pays = 0;
    bool known = true;
    for (int entry = 0; entry < enemies.Count(); ++entry) {
      const std::string& type = enemies.RoleTypeList()[static_cast<std::size_t>(entry)];
      const int level = enemies.RoleLevelList()[static_cast<std::size_t>(entry)];
      // A map with a row whose role is missing is reported by the enemy check alone.
      if (!roles.ContainsKey(type) || !roles.At(type).ContainsKey(level)) {
        known = false;
        break;
      }
      pays += static_cast<long long>(roles.At(type).At(level).MoneyOnDefeated) * enemies.CountList()[static_cast<std::size_t>(entry)];
    }
    if (known && pays < cheapest->BuyPrice) {
      Problem(fmt::format("CSV/WarMapEnemy.csv: battle map '{}' pays {} money, less than the cheapest healing prop of the shop ({} at {})",
                          map, pays, cheapest->Name, cheapest->BuyPrice));
    }
  }
}

}  // namespace tools
