/*
 * Pays for levels out of a running experience total, one level at a time, and sends a defeated
 * enemy's experience through that same path before its money goes into the bag.
 */
#include "game/core/Progression.h"

#include <fmt/format.h>

#include "game/base/Sound.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/data/RoleData.h"
#include "game/inventory/MyBagManager.h"

namespace game {

void Progression::AddPlayerExp(RoleData& player, int exp) {
  int total = player.Exp + exp;
  bool levelGained = false;
  while (HasNextLevel(player) && total >= player.ExpToNextLevel()) {
    // Taken before the level rises, so the amount subtracted is the one the loop just compared.
    // With 90 held, 50 gained and a cost of 100, the total of 140 buys one level and 40 carries
    // on.
    const int need = player.ExpToNextLevel();
    Tips::AddFormatted(Tips::NoProp, TipSeconds, "等级+1={}", player.Level + 1);
    ++player.Level;
    total -= need;
    levelGained = true;
  }
  player.Exp = total;
  if (levelGained) {
    Sound::Play(Sound::LevelUp);
    Tips::AddFormatted(Tips::NoProp, TipSeconds, "经验={}", total);
  } else {
    Tips::AddFormatted(Tips::NoProp, TipSeconds, "经验+{}={}", exp, total);
  }
}

void Progression::RewardDefeat(const RoleData& enemy, RoleData& player, MyBagManager& bag) {
  const MyCommonData::RoleData& row = MyCommonData::RoleRow(enemy.RoleType, enemy.Level);
  AddPlayerExp(player, row.ExpOnDefeated);
  bag.AddPropNode(MyCommonData::MoneyPropID, row.MoneyOnDefeated);
  if (row.MoneyOnDefeated > 0) Sound::Play(Sound::Coin);
}

bool Progression::HasNextLevel(const RoleData& player) {
  const auto& levels = MyCommonData::RoleType_Level_RoleData_Dic().At(player.RoleType);
  return levels.ContainsKey(player.Level + 1);
}

}  // namespace game
