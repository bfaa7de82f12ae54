// The bot playing the real game (the main scene over the shipped content), as --autoplay runs it.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/autoplay/Autoplay.h"
#include "engine/input/InputSystem.h"
#include "game/core/MyGameManager.h"
#include "game/data/RoleData.h"
#include "game/roles/Role.h"
#include "game/ui/Panel_UI.h"
#include "tests/game/core/GameFixture.h"

namespace app {
namespace {

class AutoplayInGameTest : public testing::Test, public testing_support::GameFixture {
 protected:
  AutoplayInGameTest() : GameFixture(WithBodies{}), _autoplay(7, Data.Path(), nullptr), _input(_autoplay) { App->AddSystem(_input); }

  // Runs frames until `done` holds; false when it never did within `frames`.
  template <class Condition>
  bool RunUntil(int frames, Condition done) {
    for (int frame = 0; frame < frames; ++frame) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  const game::Role* Hero() {
    for (const auto& [id, role] : Manager->AllRole_Dic) {
      if (role != nullptr && role->TheRoleData && role->TheRoleData->TheIdentityType == game::RoleData::IdentityType::Player) return role;
    }
    return nullptr;
  }

  static const game::Panel_UI& AllyList() { return *game::Panel_UI::Find("AllyList_UI"); }

  Autoplay _autoplay;
  engine::input::InputSystem _input;
};

// A panel left open over the controls (the ally list when the hero fell while healing) hides
// the joystick: the bot closes it, as a player would, and walks on instead of waiting for ever.
TEST_F(AutoplayInGameTest, APanelLeftOpenOverTheControlsIsClosedAndTheHeroWalksOn) {
  ASSERT_TRUE(RunUntil(3000, [this] {
    return Manager->Data && !Manager->ChangingMap() && Manager->Data->MapKey == "home" && Hero() != nullptr;
  })) << "the bot never reached home";
  Manager->Show_AllyList_UI();
  RunFrames(1);
  ASSERT_TRUE(AllyList().IsShown());
  EXPECT_TRUE(RunUntil(600, [] { return !AllyList().IsShown(); })) << "the ally list stayed open over the controls";
  const engine::Vector3 before = Hero()->GetTransform().Position();
  EXPECT_TRUE(RunUntil(600, [&] { return Hero() != nullptr && glm::distance(Hero()->GetTransform().Position(), before) > 1.0f; }))
      << "the hero did not walk on";
}

}  // namespace
}  // namespace app
