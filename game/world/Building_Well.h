#pragma once
// The well: the hero stepping to it fills every cup in the bag with water; without a cup he is
// told he could fetch water here. On the well's map piece; reacts through its relay.

#include "game/world/Building.h"

namespace game {

class Building_Well final : public Building {
  ENGINE_COMPONENT(Building_Well)

 public:
  static constexpr int TipSeconds = 5;

 protected:
  void OnHeroEnter() override;
};

}  // namespace game
