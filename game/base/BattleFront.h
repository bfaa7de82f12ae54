#pragma once
// The running game as the fight changes it: the table of fighters (placed on the field, taken
// off when they fall, with the rewards of a defeat) and the saved records of the hero and the
// allies who fight.

#include "game/base/FrontSlot.h"
#include "game/base/RoleTable.h"

namespace game {

struct GameData;

class BattleFront : public FrontSlot<BattleFront> {
 public:
  virtual ~BattleFront() = default;

  // Every fighter of the current map, by role id.
  virtual RoleTable& Roles() = 0;
  // The saved game whose hero and allies fight; nullptr until a game is started or continued.
  virtual GameData* SavedGame() = 0;
  virtual void AddPlayerExp(int exp) = 0;
  // Takes a fallen fighter off the field; the hero is sent home, an enemy rewards the hero.
  virtual void RemoveRole_CauseByRoleDead(int roleID) = 0;
};

}  // namespace game
