/*
 * Builds a fighter's record from the static tables and answers its stat questions by looking the
 * rows up again. Only the keys and the current values are stored, so the tables must be loaded
 * before a record is built or asked for a stat; until then the lookups throw std::logic_error.
 */
#include "game/data/RoleData.h"

namespace game {

RoleData::RoleData(std::string roleType, int level, IdentityType identityType, int swordLevel, int shieldLevel) {
  const MyCommonData::RoleData& row = MyCommonData::RoleRow(roleType, level);
  // Weapons are checked here too, so a bad enemy row fails when its map is built and not
  // at the first blow.
  MyCommonData::Level_SwordData_Dic().At(swordLevel);
  MyCommonData::Level_ShieldData_Dic().At(shieldLevel);
  // Copies, not links: a later change of Level moves MaxHP() and MaxStrength() but leaves these
  // two as they are.
  HP = row.MaxHP;
  Strength = row.MaxStrength;
  Level = level;
  // Moved only now, since the row lookup above still needed the string.
  RoleType = std::move(roleType);
  Exp = 0;
  TheIdentityType = identityType;
  SwordLevel = swordLevel;
  ShieldLevel = shieldLevel;
}

const MyCommonData::RoleData& RoleData::Row() const { return MyCommonData::RoleRow(RoleType, Level); }

int RoleData::MaxHP() const { return Row().MaxHP; }
int RoleData::MaxStrength() const { return Row().MaxStrength; }
int RoleData::AttackPower() const { return Row().AttackPower; }
int RoleData::DefensePower() const { return Row().DefensePower; }
float RoleData::WalkSpeed() const { return Row().WalkSpeed; }
float RoleData::RunSpeed() const { return Row().RunSpeed; }
int RoleData::ExpToNextLevel() const { return Row().ExpToNextLevel; }

const MyCommonData::SwordData& RoleData::SwordData() const {
  return MyCommonData::Level_SwordData_Dic().At(SwordLevel);
}

const MyCommonData::ShieldData& RoleData::ShieldData() const {
  return MyCommonData::Level_ShieldData_Dic().At(ShieldLevel);
}

}  // namespace game
