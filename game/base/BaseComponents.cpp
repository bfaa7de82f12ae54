/*
 * Makes Logger_UI known to the component registry, the one type registered here.
 */
#include "game/base/BaseComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/base/Logger_UI.h"

namespace game::base {

void RegisterComponents() {
  engine::ComponentRegistry::Register<Logger_UI>();
}

}  // namespace game::base
