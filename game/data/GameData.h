#pragma once
// The saved game: camera settings, the hero's record, battle progress, the map and marker the
// hero stands on, the bag and the hired allies. The game manager owns it from the start of a
// game; fighters hold the same RoleData objects (shared, so removing a dead ally from the list
// never moves another ally's record), and the bag works on PropNodeList itself.

#include <memory>
#include <string>
#include <vector>

#include "game/data/PropNode.h"
#include "game/data/RoleData.h"

namespace game {

struct GameData {
  float CameraAngle = 50.0f;
  float CameraDistance = 15.0f;
  // Absent (null, and written as null) until a game is made.
  std::shared_ptr<RoleData> PlayerData;
  int WarMapLayer = 0;
  bool WarMapCleared = false;
  // Empty until a game is made.
  std::string MapKey;
  std::string PlayerInitialPositionName;
  std::vector<PropNode> PropNodeList;
  std::vector<std::shared_ptr<RoleData>> AllyRoleDataList;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("CameraAngle", self.CameraAngle);
    visit("CameraDistance", self.CameraDistance);
    visit("PlayerData", self.PlayerData);
    visit("WarMapLayer", self.WarMapLayer);
    visit("WarMapCleared", self.WarMapCleared);
    visit("MapKey", self.MapKey);
    visit("PlayerInitialPositionName", self.PlayerInitialPositionName);
    visit("PropNodeList", self.PropNodeList);
    visit("AllyRoleDataList", self.AllyRoleDataList);
  }

  // Equal content: records are compared by value, not by identity.
  friend bool operator==(const GameData& left, const GameData& right);
};

}  // namespace game
