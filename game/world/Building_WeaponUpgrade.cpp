#include "game/world/Building_WeaponUpgrade.h"

#include "game/base/GameFront.h"

namespace game {

void Building_WeaponUpgrade::OnHeroEnter() {
  if (GameFront* front = GameFront::Instance()) front->Show_WeaponUpgrade_UI();
}

void Building_WeaponUpgrade::OnHeroExit() {
  if (GameFront* front = GameFront::Instance()) front->Hide_WeaponUpgrade_UI();
}

}  // namespace game
