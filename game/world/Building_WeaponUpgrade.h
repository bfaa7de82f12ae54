#pragma once
// The forge: the weapon upgrade panel opens while the hero stands at it and closes when he leaves.
// On the building's map piece; reacts through the relay at its door (see Building).

#include "game/world/Building.h"

namespace game {

class Building_WeaponUpgrade final : public Building {
  ENGINE_COMPONENT(Building_WeaponUpgrade)

 protected:
  void OnHeroEnter() override;
  void OnHeroExit() override;
};

}  // namespace game
