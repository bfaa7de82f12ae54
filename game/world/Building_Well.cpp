/*
 * Calls FillWater on the hero's arrival and shows a tip when that returns false.
 */
#include "game/world/Building_Well.h"

#include "game/base/EconomyFront.h"
#include "game/base/Tips.h"
#include "game/inventory/CommonFunction.h"

namespace game {

void Building_Well::OnHeroEnter() {
  // Without an economy not even the tip appears.
  if (EconomyFront::Instance() == nullptr) return;
  if (!CommonFunction::FillWater()) Tips::Add("如果我有杯子可以来此装水", TipSeconds);
}

}  // namespace game
