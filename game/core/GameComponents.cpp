#include "game/core/GameComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/core/Logger_UI.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyItemButton_UI.h"
#include "game/world/MyLoadableObject.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyMapScanner.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/MyPrefabLoader.h"
#include "game/world/RolePlacer.h"
#include "game/ui/GameTips_UI.h"
#include "game/ui/GameTipsItem_UI.h"

namespace game {

void RegisterGameComponents() {
  // The engine's own components appear in the game's templates and scenes too.
  engine::ui::RegisterComponents();
  engine::render::RegisterComponents();
  engine::physics::RegisterComponents();
  engine::animation::RegisterComponents();
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Logger_UI>();
  // World and maps.
  ComponentRegistry::Register<MyObject>();
  ComponentRegistry::Register<MyPrefabDescription>();
  ComponentRegistry::Register<MyPrefabLoader>();
  ComponentRegistry::Register<MyMapHandler>();
  ComponentRegistry::Register<MyMapScanner>();
  ComponentRegistry::Register<MyLoadableObject>();
  ComponentRegistry::Register<RolePlacer>();
  // Panels.
  ComponentRegistry::Register<GameTips_UI>();
  ComponentRegistry::Register<GameTipsItem_UI>();
  // Input.
  ComponentRegistry::Register<Joystick_UI>();
  ComponentRegistry::Register<ActionButton_UI>();
  ComponentRegistry::Register<MyItemButton_UI>();
}

}  // namespace game
