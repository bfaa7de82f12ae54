/*
 * Carries out purchases, hires, sword and shield upgrades, healing and cup filling against the
 * loaded game's bag and fighter records. Each order fetches the game anew through Current() and
 * does nothing when what it needs is missing. Money is a prop in the bag like the others, so
 * paying goes through ReduceProp. Some refusals show a tip, others are silent.
 */
#include "game/inventory/CommonFunction.h"

#include <algorithm>
#include <memory>

#include "game/base/EconomyFront.h"
#include "game/base/Tips.h"
#include "game/data/GameData.h"
#include "game/data/RoleData.h"
#include "game/inventory/MyBagManager.h"

namespace game {
namespace {

// The saved game and its bag, or nullptr for both while no game is loaded.
struct Game {
  GameData* data = nullptr;
  MyBagManager* bag = nullptr;
  // PlayerData is part of the test because the orders dereference it without checking again.
  explicit operator bool() const { return data != nullptr && bag != nullptr && data->PlayerData != nullptr; }
};

Game Current() {
  EconomyFront* economy = EconomyFront::Instance();
  if (economy == nullptr) return {};
  return {economy->SavedGame(), economy->Bag()};
}

void Refuse(std::string_view tip) { Tips::Add(tip, CommonFunction::TipSeconds); }

// One weapon upgrade: the current row's cost, the next row's existence, then the money.
template <class Table>
void Upgrade(const Table& table, int& level, std::string_view topTip, std::string_view moneyShortTip) {
  const Game game = Current();
  if (!game) return;
  const int cost = table.At(level).UpgradeCost;
  // Looked up before paying, so a refusal at the top costs nothing: with rows 1 to 5, level 5
  // finds no row 6 and stops here.
  if (!table.ContainsKey(level + 1)) {
    Refuse(topTip);
    return;
  }
  if (!game.bag->ReduceProp(MyCommonData::MoneyPropID, cost)) {
    Refuse(moneyShortTip);
    return;
  }
  ++level;
}

}  // namespace

void CommonFunction::Purchase(int propID, int count) {
  const Game game = Current();
  if (!game) return;
  const int cost = count * MyCommonData::PropID_PropData_Dic().At(propID).BuyPrice;
  // Three props at 20 need 60 money; with 59 nothing is bought and no tip appears.
  if (game.bag->GetPropCount(MyCommonData::MoneyPropID) < cost) return;
  game.bag->ReduceProp(MyCommonData::MoneyPropID, cost);
  game.bag->AddPropNode(propID, count);
}

void CommonFunction::Hire(const MyCommonData::HireData& hireData) {
  const Game game = Current();
  if (!game) return;
  if (game.bag->GetPropCount(MyCommonData::MoneyPropID) < hireData.Price) {
    Refuse(HireMoneyShortTip);
    return;
  }
  const RoleData& player = *game.data->PlayerData;
  // The ally starts from the player's present level, sword level and shield level, and is built
  // before the money is taken.
  auto ally = std::make_shared<RoleData>(hireData.RoleType, player.Level, RoleData::IdentityType::Ally, player.SwordLevel,
                                         player.ShieldLevel);
  game.bag->ReduceProp(MyCommonData::MoneyPropID, hireData.Price);
  game.data->AllyRoleDataList.push_back(std::move(ally));
}

void CommonFunction::UpgradeSword() {
  const Game game = Current();
  if (!game) return;
  Upgrade(MyCommonData::Level_SwordData_Dic(), game.data->PlayerData->SwordLevel, SwordTopTip, SwordMoneyShortTip);
}

void CommonFunction::UpgradeShield() {
  const Game game = Current();
  if (!game) return;
  Upgrade(MyCommonData::Level_ShieldData_Dic(), game.data->PlayerData->ShieldLevel, ShieldTopTip, ShieldMoneyShortTip);
}

void CommonFunction::RecoverHPByProp(int propID, RoleData& targetRole) {
  const Game game = Current();
  if (!game) return;
  const MyCommonData::PropData& prop = MyCommonData::PropID_PropData_Dic().At(propID);
  if (prop.HPRecover == 0) return;
  if (game.bag->GetPropCount(propID) <= 0) return;
  const int maxHP = targetRole.MaxHP();
  if (targetRole.HP == maxHP) {
    Refuse(FullHPTip);
    return;
  }
  // Healing stops at the maximum: 80 of 100 HP plus 50 gives 100, and a whole prop is still used.
  targetRole.HP = std::min(targetRole.HP + prop.HPRecover, maxHP);
  game.bag->ReduceProp(propID, 1);
  // A ReturnPropID of -1 means the used prop leaves nothing behind.
  if (prop.ReturnPropID != -1) game.bag->AddPropNode(prop.ReturnPropID, 1);
}

bool CommonFunction::FillWater() {
  // Only the bag takes part: no fighter record is needed to fill a cup.
  MyBagManager* bag = Current().bag;
  if (bag == nullptr) return false;
  const int cups = bag->GetPropCount(MyCommonData::CupPropID);
  // Takes all the cups at once, and water follows only if that succeeds: 3 cups become 3 water.
  if (cups <= 0 || !bag->ReduceProp(MyCommonData::CupPropID, cups)) return false;
  bag->AddPropNode(MyCommonData::WaterPropID, cups);
  return true;
}

}  // namespace game
