#pragma once
// The running game's map: which map is played and how deep in the battle maps, whether a map
// change is under way, whether the battle map is cleared, and the change itself. The exits
// and the gates of the map pieces use it.

#include <string>

#include "game/base/FrontSlot.h"

namespace game {

class MapFront : public FrontSlot<MapFront> {
 public:
  virtual ~MapFront() = default;

  // The saved game's map key; empty while no game is loaded.
  virtual const std::string& CurrentMapKey() const = 0;
  // The saved game's battle map layer, 0 at home and while no game is loaded.
  virtual int WarMapLayer() const = 0;
  // True from the start of a map change until it has finished.
  virtual bool ChangingMap() const = 0;
  // True once every enemy of the current battle map has fallen.
  virtual bool MapCleared() const = 0;
  // Both do nothing while no game is loaded.
  virtual void ChangeMap(std::string mapKey, std::string playerInitialPositionName) = 0;
  virtual void GoToNextWarLevelMap() = 0;
};

}  // namespace game
