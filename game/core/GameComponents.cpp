#include "game/core/GameComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/base/BaseComponents.h"
#include "game/core/MyGameManager.h"
#include "game/input/InputComponents.h"
#include "game/platform/PlatformComponents.h"
#include "game/roles/RolesComponents.h"
#include "game/ui/UiComponents.h"
#include "game/world/WorldComponents.h"

namespace game {

void RegisterGameComponents() {
  // The engine's own components appear in the game's templates and scenes too.
  engine::ui::RegisterComponents();
  engine::render::RegisterComponents();
  engine::physics::RegisterComponents();
  engine::animation::RegisterComponents();
  base::RegisterComponents();
  world::RegisterComponents();
  input::RegisterComponents();
  platform::RegisterComponents();
  roles::RegisterComponents();
  ui::RegisterComponents();
  // The game manager sits on top of every folder, so it is registered here.
  engine::ComponentRegistry::Register<MyGameManager>();
}

}  // namespace game
