/*
 * Reacts to the hero's arrival alone: with at least one cup the game front fills water, without
 * one a tip appears.
 */
#include "game/world/Building_Well.h"

#include "game/core/GameFront.h"
#include "game/core/Tips.h"
#include "game/data/MyCommonData.h"

namespace game {

void Building_Well::OnHeroEnter() {
  GameFront* front = GameFront::Instance();
  if (front == nullptr) return;
  if (front->PropCount(MyCommonData::CupPropID) != 0) {
    front->FillWater();
  } else {
    Tips::Add("如果我有杯子可以来此装水", TipSeconds);
  }
}

}  // namespace game
