#pragma once
// The running game's economy: the saved game the trade actions change (the hero's weapon
// levels, the hired allies), its bag, and the bag's pieces by prop. Money is the money prop's
// count, read here and nowhere else, so the shop, the hire and the forge panels and the trade
// actions see one figure.

#include "game/base/FrontSlot.h"
#include "game/data/MyCommonData.h"

namespace game {

struct GameData;
class MyBagManager;

class EconomyFront : public FrontSlot<EconomyFront> {
 public:
  virtual ~EconomyFront() = default;

  // The saved game and the bag over it; nullptr until a game is started or continued.
  virtual GameData* SavedGame() = 0;
  virtual MyBagManager* Bag() = 0;
  // A prop's count in the bag and adding pieces of it; 0 and nothing while no game is loaded.
  virtual int PropCount(int propID) const = 0;
  virtual void AddProp(int propID, int count) = 0;

  int Money() const { return PropCount(MyCommonData::MoneyPropID); }
};

}  // namespace game
