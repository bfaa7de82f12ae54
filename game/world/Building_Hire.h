#pragma once
// The hire office: the hire panel opens while the hero stands at its door and closes when he leaves.
// On the building's map piece; reacts through the relay at its door (see Building).

#include "game/world/Building.h"

namespace game {

class Building_Hire final : public Building {
  ENGINE_COMPONENT(Building_Hire)

 protected:
  void OnHeroEnter() override;
  void OnHeroExit() override;
};

}  // namespace game
