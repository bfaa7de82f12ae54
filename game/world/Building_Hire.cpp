#include "game/world/Building_Hire.h"

#include "game/base/GameFront.h"

namespace game {

void Building_Hire::OnHeroEnter() {
  if (GameFront* front = GameFront::Instance()) front->Show_Hire_UI();
}

void Building_Hire::OnHeroExit() {
  if (GameFront* front = GameFront::Instance()) front->Hide_Hire_UI();
}

}  // namespace game
