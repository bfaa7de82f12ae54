#pragma once
// Every fighter of the current map, by role id (the game manager's AllRole_Dic).

#include "game/data/OrderedDictionary.h"

namespace game {

class Role;

using RoleTable = OrderedDictionary<int, Role*>;

}  // namespace game
