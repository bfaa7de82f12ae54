#pragma once
// The fronts the fighters reach, over a real fighter table and a saved game of their own: the
// game view they search for foes and the battle front that takes the fallen off. What becomes
// of a fallen fighter is the case's own: a fake derives and says it.

#include "game/base/BattleFront.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "tests/support/InstalledFronts.h"

namespace testing_support {

class FighterFronts : public InstalledFronts<game::GameView, game::BattleFront> {
 public:
  game::GameData* SavedGame() override { return &Data; }
  const game::GameData* SavedGame() const override { return &Data; }
  game::RoleTable& Roles() override { return Table; }
  const game::RoleTable& Roles() const override { return Table; }
  bool IsHero(const engine::GameObject& /*object*/) const override { return false; }
  bool ChangingMap() const override { return false; }
  void AddPlayerExp(int /*exp*/) override {}

  game::RoleTable Table{"AllRole_Dic"};
  game::GameData Data;
};

}  // namespace testing_support
