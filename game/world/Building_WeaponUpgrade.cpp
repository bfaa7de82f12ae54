/*
 * Shows the weapon upgrade panel on the hero's arrival and hides it on his departure, if
 * PanelsFront exists.
 */
#include "game/world/Building_WeaponUpgrade.h"

#include "game/base/PanelsFront.h"

namespace game {

void Building_WeaponUpgrade::OnHeroEnter() {
  if (PanelsFront* panels = PanelsFront::Instance()) panels->Show_WeaponUpgrade_UI();
}

void Building_WeaponUpgrade::OnHeroExit() {
  if (PanelsFront* panels = PanelsFront::Instance()) panels->Hide_WeaponUpgrade_UI();
}

}  // namespace game
