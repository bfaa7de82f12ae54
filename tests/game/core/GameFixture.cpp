/*
 * Builds a whole game for a test, runs it frame by frame and takes it down again. The constructors
 * lead to Start, which resets the global state, sets the content root, adds the systems and then
 * loads the scene. The tests then move the game on through RunFrames, on which the login and map
 * waits are built. Tips and Toasts are static because the sinks are plain functions without a
 * fixture to write to.
 */
#include "tests/game/core/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/app/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/resources/ContentRoot.h"
#include "game/core/GameComponents.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/input/MyTouchHandler.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Start_UI.h"
#include "tests/support/ResetGameState.h"

namespace testing_support {
namespace {

void CollectTip(int /*propID*/, std::string_view text, int /*seconds*/) { GameFixture::Tips.emplace_back(text); }
void CollectToast(std::string_view text) { GameFixture::Toasts.emplace_back(text); }

}  // namespace

GameFixture::GameFixture() : GameFixture(ShippedContent()) {}

std::filesystem::path GameFixture::ShippedContent() { return std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content"; }

GameFixture::GameFixture(const std::filesystem::path& contentRoot, std::string_view scene) { Start(contentRoot, scene, false); }

GameFixture::GameFixture(WithBodies) { Start(ShippedContent(), "Main", true); }

void GameFixture::Start(const std::filesystem::path& contentRoot, std::string_view scene, bool withBodies) {
  ResetGameState();
  game::RegisterGameComponents();
  engine::resources::ContentRoot::SetRoot(contentRoot);
  engine::ApplicationSettings settings;
  settings.DataFolder = Data.Path();
  App = std::make_unique<engine::Application>(settings);
  App->AddSystem(TemplateLoads);
  if (withBodies) {
    Physics = std::make_unique<engine::physics::PhysicsWorld>();
    Animation = std::make_unique<engine::animation::AnimationSystem>();
    App->AddSystem(*Physics);
    App->AddSystem(*Animation);
  }
  Companion = std::make_shared<companion::StoreCompanion>(Data.Path());
  Companion->SetToastSink(&CollectToast);
  engine::platform::InteropClass::Register(companion::StoreCompanion::ClassName, Companion);
  App->AddSystem(*Companion);
  // The scene is asked for when it is needed, since none has been loaded at this point.
  Messages = std::make_unique<engine::platform::MessageChannel>([this] { return &App->GetScene(); });
  App->AddSystem(*Messages);
  Toasts.clear();
  engine::SceneLoader::Load(*App, scene);
  RunFrames(1);
  Manager = game::MyGameManager::Instance;
  // Tips raised by the load and the first frame are left out, while toasts are collected from
  // before the load.
  Tips.clear();
  game::Tips::Plug(&CollectTip);
}

GameFixture::~GameFixture() {
  game::Tips::Unplug(&CollectTip);
  // Members are destroyed in reverse order of declaration, so App would outlive the systems it was
  // given; the reset ends it first.
  App.reset();
  engine::platform::InteropClass::Unregister(companion::StoreCompanion::ClassName);
  ResetGameState();
}

void GameFixture::RunFrames(int count) {
  // Sixty steps make one second of game time, so the 300 frames of RunUntilMapReady are five
  // seconds.
  for (int i = 0; i < count; ++i) App->RunFrame(1.0f / 60.0f);
}

void GameFixture::LogIn() {
  ASSERT_NE(game::Login_UI::Instance, nullptr);
  game::Login_UI::Instance->OnLoginButtonClicked();
  for (int frame = 0; frame < 30 && !game::Start_UI::Instance->IsShown(); ++frame) RunFrames(1);
  ASSERT_TRUE(game::Start_UI::Instance->IsShown()) << "no start panel 30 frames after the login";
}

void GameFixture::LogInAndStartNewGame() {
  LogIn();
  game::Start_UI::Instance->OnNewGameButtonClicked();
  RunUntilMapReady();
  Tips.clear();
  Toasts.clear();
}

void GameFixture::RunUntilMapReady() {
  for (int frame = 0; frame < 300 && Manager->ChangingMap(); ++frame) RunFrames(1);
  ASSERT_FALSE(Manager->ChangingMap()) << "the map change did not finish in 300 frames";
}

game::Role& GameFixture::Hero() {
  // An ASSERT_ needs a function returning void, so a missing hero is reported by an exception.
  if (!Manager->AllRole_Dic.ContainsKey(1)) throw std::logic_error("no hero on the map");
  return *Manager->AllRole_Dic.At(1);
}

// The scene owns the fighter and AllRole_Dic holds a plain pointer to it. With the hero at id 1
// and nobody else there, the first fighter added gets 2.
game::Role& GameFixture::AddFighter(std::shared_ptr<game::RoleData> record) {
  engine::GameObject& object = App->GetScene().CreateObject("Fighter");
  auto& role = object.AddComponent<game::Role>();
  while (Manager->AllRole_Dic.ContainsKey(_nextRoleID)) ++_nextRoleID;
  role.Init(std::move(record), _nextRoleID++);
  Manager->AllRole_Dic.Add(role.RoleID(), &role);
  return role;
}

}  // namespace testing_support
