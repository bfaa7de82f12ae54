#pragma once
// Moving the game to another map behind the black screen: role updates off, fade to black,
// release the old fighters, build the new map through MyMapHandler, name it on the map label,
// place the fighters, fade back, role updates on. One change at a time. Owned by the game
// manager; the sequence runs as a frame task on the manager's component.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/core/GameFront.h"
#include "game/core/MyFrameLoop.h"

namespace game {

struct GameData;

class MapChange {
 public:
  MapChange(engine::Component& owner, MyFrameLoop& frameLoop, GameFront::RoleTable& roles,
            engine::Weak<engine::ui::Text>& mapName)
      : _owner(owner), _frameLoop(frameLoop), _roles(roles), _mapName(mapName) {}

  bool ChangingMap() const { return _changingMap; }

  // Refused while a change runs, and (with an error in the log) for a key the map table lacks.
  void ChangeMap(const std::shared_ptr<GameData>& data, std::string mapKey, std::string playerInitialPositionName);
  // The next battle map when the current one is cleared or off the battle maps; home once the
  // battle maps run out.
  void GoToNextWarLevelMap(const std::shared_ptr<GameData>& data);

  // "war_" and the layer, padded with zeros to three digits.
  static std::string WarMapKey(int warMapLayer);
  // Gives every fighter back: ResetState, its object to its pool, out of the table.
  void ReleaseFighters();

 private:
  static bool MapIsKnown(const std::string& mapKey);
  void Begin(const std::shared_ptr<GameData>& data);
  engine::Task LoadMap(std::shared_ptr<GameData> data, std::string mapKey, std::string playerInitialPositionName);
  void ShowMapName(const std::string& mapKey);
  bool StartMapBuild(const std::string& mapKey);
  // The hero at its marker, then the enemies and the allies on a battle map. The fighters are
  // not in the game yet, so nothing is placed; hired allies are healed on a map off the
  // battle maps, where none of them stands.
  void PlaceFighters(GameData& data, const std::string& playerInitialPositionName);
  void Finish();

  engine::Component& _owner;
  MyFrameLoop& _frameLoop;
  GameFront::RoleTable& _roles;
  engine::Weak<engine::ui::Text>& _mapName;
  bool _changingMap = false;
};

}  // namespace game
