#pragma once
// The running game for whoever only looks: the state bar and the panels that show figures,
// the camera, the fighters searching for a foe, the map pieces asking who the hero is, and the
// autoplay bot. Const reads only; a piece that changes the game asks for the front of what it
// changes (EconomyFront, MapFront, PanelsFront, SessionFront, BattleFront).

#include "game/base/FrontSlot.h"
#include "game/base/RoleTable.h"

namespace engine {
class GameObject;
}

namespace game {

struct GameData;

class GameView : public FrontSlot<GameView> {
 public:
  virtual ~GameView() = default;

  // The saved game; nullptr until a game is started or continued.
  virtual const GameData* SavedGame() const = 0;
  // Every fighter of the current map, by role id.
  virtual const RoleTable& Roles() const = 0;
  // Whether this object is the hero's own: it carries a fighter whose record is the player's.
  virtual bool IsHero(const engine::GameObject& object) const = 0;
  // True from the start of a map change until it has finished.
  virtual bool ChangingMap() const = 0;
};

}  // namespace game
