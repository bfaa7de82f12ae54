/*
 * Lists the component classes of this folder in one function, each handed to the engine's registry
 * as a template argument, which is why the header of each one is included here.
 */
#include "game/world/WorldComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/world/Building_Hire.h"
#include "game/world/Building_Shop.h"
#include "game/world/Building_WeaponUpgrade.h"
#include "game/world/Building_Well.h"
#include "game/world/FaceCamera.h"
#include "game/world/GateController.h"
#include "game/world/MapAtmosphere.h"
#include "game/world/MapTransfer.h"
#include "game/world/MyInteractableObject.h"
#include "game/world/MyLoadableObject.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyMapScanner.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/MyPrefabLoader.h"
#include "game/world/OpenGateOnMapClear.h"
#include "game/world/RolePlacer.h"
#include "game/world/Tree_Fruit.h"

namespace game::world {

// A new component that template or scene files should name needs its include above and its own
// line here. Classes that work together are still listed one by one: Tree_Fruit looks for a
// MyInteractableObject on its object or below, and OpenGateOnMapClear refers to a GateController,
// yet each has its own entry.
void RegisterComponents() {
  engine::ComponentRegistry::Register<MyObject>();
  engine::ComponentRegistry::Register<MyPrefabDescription>();
  engine::ComponentRegistry::Register<MyPrefabLoader>();
  engine::ComponentRegistry::Register<MyMapHandler>();
  engine::ComponentRegistry::Register<MyMapScanner>();
  engine::ComponentRegistry::Register<MyLoadableObject>();
  engine::ComponentRegistry::Register<RolePlacer>();
  engine::ComponentRegistry::Register<MyInteractableObject>();
  engine::ComponentRegistry::Register<Building_Shop>();
  engine::ComponentRegistry::Register<Building_Hire>();
  engine::ComponentRegistry::Register<Building_WeaponUpgrade>();
  engine::ComponentRegistry::Register<Building_Well>();
  engine::ComponentRegistry::Register<MapTransfer>();
  engine::ComponentRegistry::Register<GateController>();
  engine::ComponentRegistry::Register<OpenGateOnMapClear>();
  engine::ComponentRegistry::Register<Tree_Fruit>();
  engine::ComponentRegistry::Register<MapAtmosphere>();
  engine::ComponentRegistry::Register<FaceCamera>();
}

}  // namespace game::world
