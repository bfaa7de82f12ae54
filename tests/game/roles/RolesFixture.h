#pragma once
// A small live map for the fighter tests: the shipped tables and templates, a running
// application with physics, animation and template loads, a flat ground on layer 0, the
// template registry, and a fake of the fighters' fronts with a real fighter table that records
// removals.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/base/BattleFront.h"
#include "game/base/GameView.h"
#include "game/base/SessionFront.h"
#include "game/data/GameData.h"
#include "game/roles/Role_HumanLike.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/InstalledFronts.h"

namespace roles_testing {

// The running game as the fighters see it (the view they search and the battle front they
// change) and as the arena starts it (the session): a fighter table, a saved game and lists of
// the games started and the fighters the game was asked to remove.
class FakeBattleGame final : public testing_support::InstalledFronts<game::GameView, game::BattleFront, game::SessionFront> {
 public:
  game::GameData* SavedGame() override { return HasGame ? &Data : nullptr; }
  const game::GameData* SavedGame() const override { return HasGame ? &Data : nullptr; }
  game::RoleTable& Roles() override { return Table; }
  const game::RoleTable& Roles() const override { return Table; }
  bool IsHero(const engine::GameObject& /*object*/) const override { return false; }
  bool ChangingMap() const override { return Changing; }
  void AddPlayerExp(int /*exp*/) override {}
  void RemoveRole_CauseByRoleDead(int roleID) override { RemovedRoleIDs.push_back(roleID); }
  void Login() override {}
  void Logout() override {}
  void GameStart(bool newGame) override {
    StartedGames.push_back(newGame);
    HasGame = true;
  }
  void Save() override {}
  void QuitGame() override {}

  game::RoleTable Table{"AllRole_Dic"};
  game::GameData Data;
  bool HasGame = true;
  bool Changing = false;
  std::vector<int> RemovedRoleIDs;
  std::vector<bool> StartedGames;
};

struct FighterSetup {
  std::string PrefabKey = "Role_Militia";
  std::string RoleType = "Militia";
  int Level = 1;
  game::RoleData::IdentityType Identity = game::RoleData::IdentityType::Ally;
  int SwordLevel = 1;
  int ShieldLevel = 1;
  engine::Vector3 Position{0.0f};
  // Compass heading in degrees: 0 faces world +z.
  float Yaw = 0.0f;
};

class RolesFixture : public ::testing::Test {
 protected:
  static constexpr float FrameTime = 1.0f / 60.0f;

  RolesFixture();
  ~RolesFixture() override;

  // Takes a fighter from its pool, places, activates and initialises it and adds it to the
  // table under the next id.
  game::Role_HumanLike& Spawn(const FighterSetup& setup);
  void RunFrames(int count, float deltaTime = FrameTime);
  // One role update event, as the frame loop raises it.
  static void RaiseRoleUpdate(float deltaTime);
  // The fighter's current animator state becomes `state` at once.
  void WarmPools();
  static void Play(game::Role_HumanLike& fighter, const std::string& state);

  testing_support::LogCapture Log;
  FakeBattleGame Front;
  std::unique_ptr<engine::Application> App;
  engine::TemplateLoadSystem TemplateLoads;
  engine::physics::PhysicsWorld Physics;
  engine::animation::AnimationSystem Animation;
  game::MyPrefabLoader* Loader = nullptr;
  int NextID = 1;
};

}  // namespace roles_testing
