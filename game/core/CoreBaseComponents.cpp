/*
 * Makes Logger_UI known to the component registry, the one type registered here.
 */
#include "game/core/CoreBaseComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/core/Logger_UI.h"

namespace game::core {

void RegisterComponents() {
  engine::ComponentRegistry::Register<Logger_UI>();
}

}  // namespace game::core
