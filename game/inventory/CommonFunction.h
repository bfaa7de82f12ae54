#pragma once
// The game's economy rules as static operations: buying, hiring, upgrading the hero's sword and
// shield, healing a fighter with a prop and filling cups at the well. Panels and map pieces call
// them on a tap or a contact; each checks the bag and the tables first, so a refused action
// changes nothing and tells the player why through a tip. The running game is reached through
// the EconomyFront, which is also where the panels read the money; with no game loaded every
// operation does nothing. Main thread only.

#include <string_view>

#include "game/data/MyCommonData.h"

namespace game {

class RoleData;

class CommonFunction {
 public:
  static constexpr int TipSeconds = 5;
  static constexpr std::string_view HireMoneyShortTip = "当前金钱数量不足以雇佣此队友";
  static constexpr std::string_view SwordTopTip = "宝剑已是最高等级";
  static constexpr std::string_view SwordMoneyShortTip = "当前金钱数量不足以升级宝剑";
  static constexpr std::string_view ShieldTopTip = "盾牌已是最高等级";
  static constexpr std::string_view ShieldMoneyShortTip = "当前金钱数量不足以升级盾牌";
  static constexpr std::string_view FullHPTip = "角色满生命值，杜绝浪费!";

  CommonFunction() = delete;

  // Takes count × BuyPrice money and adds the pieces; too little money does nothing, silently.
  static void Purchase(int propID, int count);
  // Makes the ally's record (hero's level and weapon levels) before it takes the money, so a
  // hire offer without a role row throws with the bag untouched.
  static void Hire(const MyCommonData::HireData& hireData);
  static void UpgradeSword();
  static void UpgradeShield();
  // Heals up to MaxHP with one piece of the prop; a cup comes back for a drunk water.
  static void RecoverHPByProp(int propID, RoleData& targetRole);
  // Every cup in the bag becomes a cup of water; false when there was no cup to fill (or no
  // game). The well's one owner of the rule.
  static bool FillWater();
};

}  // namespace game
