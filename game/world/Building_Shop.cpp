#include "game/world/Building_Shop.h"

#include "game/base/GameFront.h"

namespace game {

void Building_Shop::OnHeroEnter() {
  if (GameFront* front = GameFront::Instance()) front->Show_Shop_UI();
}

void Building_Shop::OnHeroExit() {
  if (GameFront* front = GameFront::Instance()) front->Hide_Shop_UI();
}

}  // namespace game
