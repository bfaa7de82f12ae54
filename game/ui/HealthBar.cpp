/*
 * Turns lost hit points into a leftward offset and writes it to the bar only when it differs.
 */
#include "game/ui/HealthBar.h"

#include <algorithm>

namespace game {

float HealthBar::Shift(float width, int hp, int maxHP) {
  if (maxHP <= 0) return width;
  // The cap stops a bar below 0 at one full width: 30 of 100 on width 200 shifts 140, and -5
  // shifts 200.
  const int lost = std::min(maxHP - hp, maxHP);
  return width * static_cast<float>(lost) / static_cast<float>(maxHP);
}

void HealthBar::Place(engine::ui::RectTransform* bar, int hp, int maxHP) {
  if (bar == nullptr) return;
  const float x = -Shift(bar->Size.x, hp, maxHP);
  if (bar->Offset.x != x) bar->Offset.x = x;
}

}  // namespace game
