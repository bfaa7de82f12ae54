#include "game/world/WorldComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/world/MyLoadableObject.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyMapScanner.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/MyPrefabLoader.h"
#include "game/world/RolePlacer.h"

namespace game::world {

void RegisterComponents() {
  engine::ComponentRegistry::Register<MyObject>();
  engine::ComponentRegistry::Register<MyPrefabDescription>();
  engine::ComponentRegistry::Register<MyPrefabLoader>();
  engine::ComponentRegistry::Register<MyMapHandler>();
  engine::ComponentRegistry::Register<MyMapScanner>();
  engine::ComponentRegistry::Register<MyLoadableObject>();
  engine::ComponentRegistry::Register<RolePlacer>();
}

}  // namespace game::world
