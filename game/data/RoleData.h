#pragma once
// The changing state of one fighter (the hero, a hired ally or an enemy): hit points, level,
// experience and weapon levels, plus the keys of its fixed stats, which are looked up in the
// tables on every read so a level or weapon change applies at once. The saved game owns the
// hero's and the allies' records and their fighters hold the very same objects; a battle map
// owns its enemies' records.

#include <cstdint>
#include <string>

#include "game/data/MyCommonData.h"

namespace game {

class RoleData {
 public:
  enum class IdentityType : std::int32_t { Player = 0, Ally = 1, Enemy = 2 };

  // An empty record for reading a saved one into; it consults no table.
  RoleData() = default;
  // A fresh fighter at full hit points and strength of its level, with no experience. Throws
  // std::out_of_range, before anything is set, when a key is missing from its table.
  RoleData(std::string roleType, int level, IdentityType identityType, int swordLevel, int shieldLevel);

  // Fields in save-file order.
  int HP = 0;
  int Strength = 0;
  int Level = 0;
  std::string RoleType;
  int Exp = 0;
  IdentityType TheIdentityType = IdentityType::Player;
  int SwordLevel = 0;
  int ShieldLevel = 0;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("HP", self.HP);
    visit("Strength", self.Strength);
    visit("Level", self.Level);
    visit("RoleType", self.RoleType);
    visit("Exp", self.Exp);
    visit("TheIdentityType", self.TheIdentityType);
    visit("SwordLevel", self.SwordLevel);
    visit("ShieldLevel", self.ShieldLevel);
  }

  // Stats of the role row for (RoleType, Level), read anew each time; std::out_of_range when
  // the row is missing.
  int MaxHP() const;
  int MaxStrength() const;
  int AttackPower() const;
  int DefensePower() const;
  float WalkSpeed() const;
  float RunSpeed() const;
  int ExpToNextLevel() const;
  const MyCommonData::SwordData& SwordData() const;
  const MyCommonData::ShieldData& ShieldData() const;

  friend bool operator==(const RoleData&, const RoleData&) = default;

 private:
  const MyCommonData::RoleData& Row() const;
};

}  // namespace game
