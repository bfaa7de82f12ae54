#pragma once
// Moving the game to another map behind the black screen: role updates off, fade to black,
// release the old fighters, build the new map through MyMapHandler, name it on the map label,
// place the hero on his marker and, on a battle map (as its map table row says), the enemies
// of its level and the hired allies, fade back, role updates on. One change at a time. Owned by the game manager; the
// sequence runs as a frame task on the manager's component.
//
// A step that fails (a map row, file, marker, role row or template that is missing) never
// leaves the screen black: the change logs the map, the step and the cause once, releases what
// it placed and goes home instead, or, when home itself cannot be built, shows the error on
// the notice panel in the player's words (the English detail goes to the log); either way it
// ends with the fade cleared and role updates back on. A scene without maps (no MyMapHandler:
// the arena's own field) never starts a change: the game plays on the field the scene holds.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/base/RoleTable.h"
#include "game/core/MyFrameLoop.h"
#include "game/data/RoleData.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

struct GameData;
class RolePlacer;

class MapChange {
 public:
  MapChange(engine::Component& owner, MyFrameLoop& frameLoop, RoleTable& roles,
            engine::Weak<engine::ui::Text>& mapName)
      : _owner(owner), _frameLoop(frameLoop), _roles(roles), _mapName(mapName) {}

  bool ChangingMap() const { return _changingMap; }
  // Whether the scene has a map handler to build maps with.
  static bool SceneHasMaps();

  // Refused while a change runs, and (with an error in the log) for a key the map table lacks.
  void ChangeMap(const std::shared_ptr<GameData>& data, std::string mapKey, std::string playerInitialPositionName);
  // The next battle map when the current one is cleared or off the battle maps (the one left
  // uncleared again, from town); home, with the progress reset, once the battle maps run out.
  void GoToNextWarLevelMap(const std::shared_ptr<GameData>& data);

  // "war_" and the layer, padded with zeros to three digits.
  static std::string WarMapKey(int warMapLayer);
  // The battle number of a battle map's key ("war_007" is 7); 0 for any other key.
  static int WarMapLayerOf(const std::string& mapKey);
  // Gives every fighter back: ResetState, its object to its pool, out of the table.
  void ReleaseFighters();

  // Fighters placed in one frame at most; the rest wait for the next frames.
  static constexpr std::size_t FightersPerFrame = 50;
  static constexpr const char* AllyMarkerName = "PlayerInitialPosition_Player";
  static constexpr const char* EnemyMarkerName = "PlayerInitialPosition_Enemy";

 private:
  using Request = std::shared_ptr<MyPrefabLoader::TaskData<MyObject>>;

  static bool MapIsKnown(const std::string& mapKey);
  // Without maps a change is refused and the scene's own field goes live instead.
  bool RefusedWithoutMaps(const std::string& mapKey);
  void Begin(const std::shared_ptr<GameData>& data);
  engine::Task LoadMap(std::shared_ptr<GameData> data, std::string mapKey, std::string playerInitialPositionName);
  // Steps from the fade to black to the last ally; throws with `_step` naming where it stopped.
  engine::Task BuildAndPlace(std::shared_ptr<GameData> data, std::string mapKey, std::string playerInitialPositionName);
  engine::Task BuildMap(const std::string& mapKey);
  engine::Task PlaceHero(GameData& data, const std::string& playerInitialPositionName);
  engine::Task PlaceEnemies(const std::string& mapKey);
  engine::Task PlaceAllies(const GameData& data);
  // Fills the pools a fight draws from while it runs (damage numbers, tips).
  void FillBattlePools();
  // Delivered object of a request: waits for it, throws with the registry's reason on failure.
  engine::Task AwaitDelivery(Request request);
  // Parents, activates, initialises and enters one fighter under the next id.
  bool LeaveOutUnfit(MyObject& object, const RoleData& record);
  Role& EnterFighter(MyObject& object, std::shared_ptr<RoleData> record);
  Request RequestRole(const std::string& roleType, int level);
  // The marker's placer, started afresh the first time this build uses it.
  RolePlacer& Marker(const std::string& markerName);
  void Recover(GameData& data, const std::string& mapKey, const std::string& cause, std::string& nextMapKey,
               std::string& nextPlayerInitialPositionName);
  // Delivered fighters of the failed group that were never entered go back to their pools.
  void ReleaseUnplaced();
  void ShowHomeFailure();
  void Finish();

  engine::Component& _owner;
  MyFrameLoop& _frameLoop;
  RoleTable& _roles;
  engine::Weak<engine::ui::Text>& _mapName;
  bool _changingMap = false;
  // State of the change under way; buffers kept between changes.
  int _nextRoleID = 1;
  const char* _step = "";
  std::vector<Request> _requests;
  std::size_t _entered = 0;  // requests of the current group already in the fighter table
  std::vector<std::shared_ptr<RoleData>> _enemyRecords;
  std::vector<RolePlacer*> _freshMarkers;
};

}  // namespace game
