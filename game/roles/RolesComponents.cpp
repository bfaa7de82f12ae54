/*
 * Enters nine component classes in the engine's registry, from the fighter bases to the camera and
 * the arena setup, and holds no state of its own.
 */
#include "game/roles/RolesComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/roles/ArenaSetup.h"
#include "game/roles/Camera_FollowPlayer.h"
#include "game/roles/HandManager.h"
#include "game/roles/JumpNumber.h"
#include "game/roles/NPC_Bone_01.h"
#include "game/roles/NPC_HumanLike.h"
#include "game/roles/Player.h"
#include "game/roles/Role.h"
#include "game/roles/Role_HumanLike.h"

namespace game::roles {

// The registry is given each type as a template argument, so a new component needs its own line
// here and its header included above.
void RegisterComponents() {
  engine::ComponentRegistry::Register<Role>();
  engine::ComponentRegistry::Register<Role_HumanLike>();
  engine::ComponentRegistry::Register<Player>();
  engine::ComponentRegistry::Register<NPC_HumanLike>();
  engine::ComponentRegistry::Register<HandManager>();
  engine::ComponentRegistry::Register<NPC_Bone_01>();
  engine::ComponentRegistry::Register<Camera_FollowPlayer>();
  engine::ComponentRegistry::Register<JumpNumber>();
  engine::ComponentRegistry::Register<ArenaSetup>();
}

}  // namespace game::roles
