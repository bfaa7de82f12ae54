/*
 * Asks the running GameView whether the collider's object is the hero; without a game nobody is.
 */
#include "game/world/MyInteractableObject.h"

#include "game/base/GameView.h"

namespace game {

bool MyInteractableObject::IsHero(const engine::physics::Collider& other) {
  const GameView* game = GameView::Instance();
  return game != nullptr && game->IsHero(other.GetGameObject());
}

}  // namespace game
