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
#include "game/base/GameFront.h"
#include "game/data/GameData.h"
#include "game/inventory/MyBagManager.h"
#include "game/roles/Role.h"
#include "game/world/MyInteractableObject.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QuietGameFront.h"

namespace world_testing {

class RecordingFront final : public testing_support::QuietGameFront {
 public:

  game::GameData* SavedGame() override { return &Data; }
  bool ChangingMap() const override { return Changing; }
  bool IsHero(const engine::GameObject& object) const override;
  int PropCount(int propID) const override;
  void AddProp(int propID, int count) override { Props[propID] += count; }
  game::MyBagManager* Bag() override { return &TheBag; }
  void ChangeMap(std::string mapKey, std::string marker) override { Calls.push_back("ChangeMap " + mapKey + " " + marker); }
  void GoToNextWarLevelMap() override { Calls.push_back("GoToNextWarLevelMap"); }
  void Show_Hire_UI() override { Calls.push_back("Show_Hire_UI"); }
  void Show_Shop_UI() override { Calls.push_back("Show_Shop_UI"); }
  void Show_WeaponUpgrade_UI() override { Calls.push_back("Show_WeaponUpgrade_UI"); }
  void Hide_Hire_UI() override { Calls.push_back("Hide_Hire_UI"); }
  void Hide_Shop_UI() override { Calls.push_back("Hide_Shop_UI"); }
  void Hide_WeaponUpgrade_UI() override { Calls.push_back("Hide_WeaponUpgrade_UI"); }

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
