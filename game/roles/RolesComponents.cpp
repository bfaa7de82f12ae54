#include "game/roles/RolesComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/roles/Role.h"

namespace game::roles {

void RegisterComponents() { engine::ComponentRegistry::Register<Role>(); }

}  // namespace game::roles
