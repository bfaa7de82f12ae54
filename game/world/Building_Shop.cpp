/*
 * Shows the shop panel on the hero's arrival and hides it on his departure, if PanelsFront exists.
 */
#include "game/world/Building_Shop.h"

#include "game/base/PanelsFront.h"

namespace game {

void Building_Shop::OnHeroEnter() {
  if (PanelsFront* panels = PanelsFront::Instance()) panels->Show_Shop_UI();
}

void Building_Shop::OnHeroExit() {
  if (PanelsFront* panels = PanelsFront::Instance()) panels->Hide_Shop_UI();
}

}  // namespace game
