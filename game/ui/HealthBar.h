#pragma once
// Where a health bar sits: inside its box (a RectMask clips what slides out), moved left by its
// own width times the share of hit points lost, so a full bar covers the box and a bar at 0 or
// below has slid its whole width out. The bar is a child of the box with the box's centre as
// its anchor; its offset does the sliding, so layout passes keep it where it was put. Used by
// the state bar and the ally rows on every redraw.

#include "engine/ui/RectTransform.h"

namespace game {

class HealthBar {
 public:
  HealthBar() = delete;

  // Reference pixels left of the box's centre for `hp` of `maxHP` on a bar `width` wide.
  static float Shift(float width, int hp, int maxHP);
  static void Place(engine::ui::RectTransform* bar, int hp, int maxHP);
};

}  // namespace game
