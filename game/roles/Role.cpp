#include "game/roles/Role.h"

#include <utility>

namespace game {

void Role::Init(std::shared_ptr<RoleData> roleData, int id) {
  TheRoleData = std::move(roleData);
  _roleID = id;
}

void Role::ResetState() { TheRoleData = nullptr; }

void Role::Attacked(int attackPower, float shieldBreakingRate, bool beatBack, engine::Vector3 attackPosition) {
  AttackedDataList.push_back(AttackedData{attackPower, shieldBreakingRate, beatBack, attackPosition});
}

}  // namespace game
