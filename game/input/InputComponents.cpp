/*
 * Registers four on-screen control types with the engine's component registry, one template call
 * per type, so a further control in this folder needs its own call here.
 */
#include "game/input/InputComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyItemButton_UI.h"
#include "game/input/TouchControls_UI.h"

namespace game::input {

void RegisterComponents() {
  engine::ComponentRegistry::Register<Joystick_UI>();
  engine::ComponentRegistry::Register<ActionButton_UI>();
  engine::ComponentRegistry::Register<MyItemButton_UI>();
  engine::ComponentRegistry::Register<TouchControls_UI>();
}

}  // namespace game::input
