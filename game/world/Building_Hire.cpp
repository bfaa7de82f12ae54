/*
 * Shows the hire panel on the hero's arrival and hides it on his departure, if PanelsFront exists.
 */
#include "game/world/Building_Hire.h"

#include "game/base/PanelsFront.h"

namespace game {

void Building_Hire::OnHeroEnter() {
  if (PanelsFront* panels = PanelsFront::Instance()) panels->Show_Hire_UI();
}

void Building_Hire::OnHeroExit() {
  if (PanelsFront* panels = PanelsFront::Instance()) panels->Hide_Hire_UI();
}

}  // namespace game
