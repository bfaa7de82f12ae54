// A scene without maps (the Arena: a field of its own, no MyMapHandler) never starts a map
// change: the game it plays starts on its own field with the fighters running at once, and a
// fallen hero leaves the field instead of being sent to a home the scene cannot build.

#include <gtest/gtest.h>

#include "game/roles/ArenaSetup.h"
#include "game/roles/Role.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/world/MyMapHandler.h"
#include "tests/game/core/GameFixture.h"

namespace {

class SceneWithoutMapsTest : public testing::Test, public testing_support::GameFixture {
 protected:
  SceneWithoutMapsTest() : testing_support::GameFixture(ShippedContent(), "Arena") {}
  void SetUp() override {
    ASSERT_EQ(game::MyMapHandler::Instance, nullptr) << "the Arena has no maps";
    RunFrames(30);
  }
};

TEST_F(SceneWithoutMapsTest, TheGameStartsOnTheScenesOwnFieldWithoutAMapChange) {
  ASSERT_NE(Manager->SavedGame(), nullptr) << "the arena started a game";
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_TRUE(Manager->RoleUpdatesEnabled()) << "the fighters run from the start";
  EXPECT_EQ(game::BlackScreen_UI::Instance->Alpha(), 0.0f);
  EXPECT_FALSE(game::Notice_UI::Instance->IsShown()) << "no error notice over the field";
  EXPECT_EQ(Log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(Log.Contains(engine::LogLevel::Info, "home, PlayerInitialPosition")) << "no change to home was begun";
  auto* arena = App->GetScene().Find("Arena")->GetComponent<game::ArenaSetup>();
  EXPECT_TRUE(arena->Placed());
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 10u);
}

TEST_F(SceneWithoutMapsTest, MapChangesAskedForLaterAreRefusedAndTheFightGoesOn) {
  Manager->ChangeMap("war_001", "PlayerInitialPosition_Player");
  Manager->GoToNextWarLevelMap();
  RunFrames(2);
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_TRUE(Manager->RoleUpdatesEnabled());
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 10u) << "nothing released the fighters";
  EXPECT_EQ(Log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SceneWithoutMapsTest, AFallenHeroLeavesTheFieldHealedAndTheOthersFightOn) {
  game::Role& hero = Hero();
  hero.TheRoleData->HP = 0;
  Manager->RemoveRole_CauseByRoleDead(hero.RoleID());
  RunFrames(2);
  EXPECT_FALSE(Manager->AllRole_Dic.ContainsKey(1)) << "the hero left the field";
  EXPECT_EQ(Manager->SavedGame()->PlayerData->HP, Manager->SavedGame()->PlayerData->MaxHP());
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 9u);
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_TRUE(Manager->RoleUpdatesEnabled());
  EXPECT_FALSE(game::Notice_UI::Instance->IsShown());
  EXPECT_EQ(Log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
