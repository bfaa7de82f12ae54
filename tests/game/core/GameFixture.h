#pragma once
// The shipped Main.scene running headless over the shipped content, with a data folder of
// its own and the desktop store companion answering the bridge through the message channel:
// the game manager starts at the login panel in the first frame (no account is remembered).
// Tips and toasts raised after set-up are collected in Tips and Toasts (text only).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "companion/StoreCompanion.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/MessageChannel.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/core/MyGameManager.h"
#include "game/roles/Role.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class GameFixture {
 public:
  GameFixture();
  // The same scene over another content folder (a changed copy of the shipped one), or
  // another scene of it.
  explicit GameFixture(const std::filesystem::path& contentRoot, std::string_view scene = "Main");
  // Bodies that move and collide and animators that play: the physics world and the animation
  // system run in the frame as they do in the game (slower, so only for tests of movement).
  struct WithBodies {};
  explicit GameFixture(WithBodies);
  static std::filesystem::path ShippedContent();
  ~GameFixture();

  void RunFrames(int count = 1);
  // Logs in through the login panel's button and waits for the start panel; fails the test
  // when it does not come within 30 frames.
  void LogIn();
  // Logs in, taps new game (no save yet) and waits for the home map; Tips and Toasts start empty.
  void LogInAndStartNewGame();
  // Frames until no map change runs; fails the test after 300.
  void RunUntilMapReady();
  // The hero the map change placed (always id 1).
  game::Role& Hero();
  // A fighter on the current map with this record, under the next free id.
  game::Role& AddFighter(std::shared_ptr<game::RoleData> record);
  std::string SavePath() const { return (Data.Path() / "Save.json").string(); }

  TempDir Data;
  LogCapture Log;
  std::unique_ptr<engine::Application> App;
  engine::TemplateLoadSystem TemplateLoads;
  std::unique_ptr<engine::physics::PhysicsWorld> Physics;
  std::unique_ptr<engine::animation::AnimationSystem> Animation;
  std::shared_ptr<companion::StoreCompanion> Companion;
  std::unique_ptr<engine::platform::MessageChannel> Messages;
  game::MyGameManager* Manager = nullptr;
  static inline std::vector<std::string> Tips;
  static inline std::vector<std::string> Toasts;

 private:
  void Start(const std::filesystem::path& contentRoot, std::string_view scene, bool withBodies);

  int _nextRoleID = 1;
};

}  // namespace testing_support
