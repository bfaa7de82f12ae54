#include "tests/game/roles/RolesFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/ContentRoot.h"
#include "game/core/GameComponents.h"
#include "game/base/MyEvents.h"
#include "game/data/MyCommonData.h"
#include "tests/support/ResetGameState.h"

namespace roles_testing {

RolesFixture::RolesFixture() {
  // A fixture built on top of this one may have pointed the content root at a changed copy;
  // every test ends with the root cleared, so a set root here is that deliberate one.
  const std::filesystem::path contentRoot = engine::resources::ContentRoot::Root();
  testing_support::ResetGameState();
  if (!contentRoot.empty()) engine::resources::ContentRoot::SetRoot(contentRoot);
  Front.Reinstall();
  game::RegisterGameComponents();
  game::MyCommonData::Init();
  App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
  App->AddSystem(TemplateLoads);
  App->AddSystem(Physics);
  App->AddSystem(Animation);
  engine::GameObject& ground = App->GetScene().CreateObject("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::physics::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
  engine::GameObject& registry = App->GetScene().CreateObject("MyPrefabLoader");
  Loader = &registry.AddComponent<game::MyPrefabLoader>();
  Loader->Init(std::string(game::MyCommonData::PrefabPath));
  WarmPools();
  App->RunFrame(FrameTime);
}

void RolesFixture::WarmPools() {
  // Every pool holds one idle object, so requests are served within the call, as in a game
  // that has played a while; a first load would otherwise arrive frames later.
  for (const auto& [key, node] : Loader->Nodes()) {
    if (key.rfind("Role_", 0) != 0 && key.rfind("Sword_", 0) != 0 && key.rfind("Shield_", 0) != 0 &&
        key != game::Role::JumpNumberKey) {
      continue;
    }
    Loader->Get<game::MyObject>(key)->Release_MyObject();
  }
}

RolesFixture::~RolesFixture() {
  App.reset();
  testing_support::ResetGameState();
}

game::Role_HumanLike& RolesFixture::Spawn(const FighterSetup& setup) {
  auto* fighter = Loader->Get<game::Role_HumanLike>(setup.PrefabKey);
  EXPECT_NE(fighter, nullptr) << setup.PrefabKey;
  engine::GameObject& object = fighter->GetGameObject();
  object.GetTransform().SetPositionAndRotation(setup.Position, engine::math::FromEuler({0.0f, setup.Yaw, 0.0f}));
  object.SetActive(true);
  const int id = NextID++;
  fighter->Init(std::make_shared<game::RoleData>(setup.RoleType, setup.Level, setup.Identity, setup.SwordLevel,
                                                 setup.ShieldLevel),
                id);
  Front.Table.Add(id, fighter);
  return *fighter;
}

void RolesFixture::RunFrames(int count, float deltaTime) {
  for (int i = 0; i < count; ++i) App->RunFrame(deltaTime);
}

void RolesFixture::RaiseRoleUpdate(float deltaTime) {
  game::MyEvents::Call(game::MyEvents::EventKey::OnRoleUpdate, {game::MyEvents::Value(deltaTime)});
}

void RolesFixture::Play(game::Role_HumanLike& fighter, const std::string& state) {
  auto* animator = fighter.GetComponent<engine::animation::Animator>();
  ASSERT_NE(animator, nullptr);
  animator->Play(state);
  ASSERT_EQ(animator->CurrentStateName(0), state);
}

}  // namespace roles_testing
