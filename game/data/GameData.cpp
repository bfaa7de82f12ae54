/*
 * Compares two saved games by content, following the shared pointers to the role records.
 */
#include "game/data/GameData.h"

#include <algorithm>

namespace game {
namespace {

bool SameRecord(const std::shared_ptr<RoleData>& left, const std::shared_ptr<RoleData>& right) {
  // Two nulls are equal, a null and a record are not, and neither null is dereferenced.
  if (!left || !right) return left == right;
  return *left == *right;
}

}  // namespace

// A new field has to be added here as well as to VisitFields. Allies are compared in order, and
// lists of different length are unequal.
bool operator==(const GameData& left, const GameData& right) {
  return left.CameraAngle == right.CameraAngle && left.CameraDistance == right.CameraDistance &&
         SameRecord(left.PlayerData, right.PlayerData) && left.WarMapLayer == right.WarMapLayer &&
         left.WarMapCleared == right.WarMapCleared && left.MapKey == right.MapKey &&
         left.PlayerInitialPositionName == right.PlayerInitialPositionName &&
         left.PropNodeList == right.PropNodeList &&
         std::equal(left.AllyRoleDataList.begin(), left.AllyRoleDataList.end(), right.AllyRoleDataList.begin(),
                    right.AllyRoleDataList.end(), SameRecord);
}

}  // namespace game
