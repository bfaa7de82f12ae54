#pragma once
// The shipped map pieces under a fake game: the shipped tables and templates, a running
// application with the template registry, and a game front that records what the pieces ask
// of the game. Visitors are bare objects with a collider and a fighter record of their side.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/MapFront.h"
#include "game/base/PanelsFront.h"
#include "game/data/GameData.h"
#include "game/inventory/MyBagManager.h"
#include "game/roles/Role.h"
#include "game/world/MyInteractableObject.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/InstalledFronts.h"

namespace world_testing {

// The fronts the map pieces reach: the view (who is the hero), the economy (the fruit and the
// well), the map (the exits and the gates) and the panels (the town's buildings).
class RecordingFront final
    : public testing_support::InstalledFronts<game::GameView, game::EconomyFront, game::MapFront, game::PanelsFront> {
 public:
  game::GameData* SavedGame() override { return &Data; }
  const game::GameData* SavedGame() const override { return &Data; }
  const game::RoleTable& Roles() const override { return Table; }
  bool IsHero(const engine::GameObject& object) const override;
  bool ChangingMap() const override { return Changing; }

  game::MyBagManager* Bag() override { return &TheBag; }
  int PropCount(int propID) const override;
  void AddProp(int propID, int count) override { Props[propID] += count; }

  const std::string& CurrentMapKey() const override { return Data.MapKey; }
  int WarMapLayer() const override { return Data.WarMapLayer; }
  bool MapCleared() const override { return Data.WarMapCleared; }
  void ChangeMap(std::string mapKey, std::string marker) override { Calls.push_back("ChangeMap " + mapKey + " " + marker); }
  void GoToNextWarLevelMap() override { Calls.push_back("GoToNextWarLevelMap"); }

  void Show_Hire_UI() override { Calls.push_back("Show_Hire_UI"); }
  void Show_Shop_UI() override { Calls.push_back("Show_Shop_UI"); }
  void Show_WeaponUpgrade_UI() override { Calls.push_back("Show_WeaponUpgrade_UI"); }
  void Hide_Hire_UI() override { Calls.push_back("Hide_Hire_UI"); }
  void Hide_Shop_UI() override { Calls.push_back("Hide_Shop_UI"); }
  void Hide_WeaponUpgrade_UI() override { Calls.push_back("Hide_WeaponUpgrade_UI"); }
  void OnBusinessUIClose() override { Calls.push_back("OnBusinessUIClose"); }

  game::RoleTable Table{"AllRole_Dic"};

  game::GameData Data;
  game::MyBagManager TheBag{Data.PropNodeList};
  std::map<int, int> Props;
  std::vector<std::string> Calls;
  bool Changing = false;
};

class InteractableFixture : public ::testing::Test {
 public:
  // Tips raised after set-up, text only.
  static inline std::vector<std::string> Tips;

 protected:
  using Identity = game::RoleData::IdentityType;

  InteractableFixture();
  ~InteractableFixture() override;

  void RunFrames(int count = 1);
  // A shipped piece from its pool, placed and active, its Start run.
  game::MyObject& Piece(const std::string& key);
  // A visitor of that side, its collider ready to be reported to a volume.
  engine::physics::Collider& Visitor(Identity identity);
  static game::MyInteractableObject& RelayOf(game::MyObject& piece);

  testing_support::LogCapture Log;
  std::unique_ptr<engine::Application> App;
  engine::TemplateLoadSystem TemplateLoads;
  game::MyPrefabLoader* Loader = nullptr;
  std::unique_ptr<RecordingFront> Front;
};

}  // namespace world_testing
