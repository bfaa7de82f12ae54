/*
 * Makes AndroidBridge, the one type registered here, known to the component registry.
 */
#include "game/platform/PlatformComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/platform/AndroidBridge.h"

namespace game::platform {

void RegisterComponents() { engine::ComponentRegistry::Register<AndroidBridge>(); }

}  // namespace game::platform
