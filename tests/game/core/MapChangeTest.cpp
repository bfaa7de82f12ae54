/*
 * Checks the rules of moving between maps by driving the full game after a login and a new game,
 * so tests start on the home map with no change running. They call the manager, then look at the
 * game data, which takes the new map key at once, or run frames until the change has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/MapChange.h"
#include "game/core/MyEvents.h"
#include "game/ui/BlackScreen_UI.h"
#include "tests/game/core/GameFixture.h"

using game::MapChange;

namespace {

struct RoleUpdateCounter {
  int count = 0;
  void OnRoleUpdate(game::MyEvents::Objs /*objs*/) { ++count; }
};

class MapChangeTest : public testing::Test, public testing_support::GameFixture {
 protected:
  void SetUp() override { LogInAndStartNewGame(); }
  game::GameData& Game() { return *Manager->Data; }
};

}  // namespace

TEST(MapChangeKeyTest, BattleMapKeysArePaddedToThreeDigitsAndNeverCut) {
  EXPECT_EQ(MapChange::WarMapKey(1), "war_001");
  EXPECT_EQ(MapChange::WarMapKey(12), "war_012");
  // Three digits are a minimum width, so 1000 keeps its four.
  EXPECT_EQ(MapChange::WarMapKey(1000), "war_1000");
}

TEST_F(MapChangeTest, AChangeRunsBehindTheBlackScreenWithRoleUpdatesOffUntilItEnds) {
  RoleUpdateCounter counter;
  const auto handler = game::MyEvents::CommonEvent::Bind<&RoleUpdateCounter::OnRoleUpdate>(&counter);
  game::MyEvents::Regist(game::MyEvents::EventKey::OnRoleUpdate, handler);
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().WarMapLayer, 1);
  EXPECT_EQ(Game().MapKey, "war_001");
  EXPECT_EQ(Game().PlayerInitialPositionName, "PlayerInitialPosition_Player");
  int frames = 0;
  bool sawBlack = false;
  // The limit keeps a change that never ends from hanging the test. The alpha is sampled after
  // each frame because full black is a passing state, gone again by the end.
  while (Manager->ChangingMap() && frames++ < 300) {
    RunFrames(1);
    sawBlack = sawBlack || game::BlackScreen_UI::Instance->Alpha() == 1.0f;
  }
  EXPECT_TRUE(sawBlack);
  EXPECT_EQ(counter.count, 0) << "no role update during the whole change";
  EXPECT_EQ(Manager->mapName->GetText(), "林间小道");
  EXPECT_EQ(game::BlackScreen_UI::Instance->Alpha(), 0.0f);
  RunFrames(1);
  EXPECT_EQ(counter.count, 1) << "raised again from the first frame after the change";
  // The counter is a local variable, so its handler must be removed before the test returns.
  game::MyEvents::Remove(game::MyEvents::EventKey::OnRoleUpdate, handler);
}

TEST_F(MapChangeTest, ASecondChangeWhileOneRunsChangesNothing) {
  Manager->ChangeMap("war_002", "PlayerInitialPosition_Player");
  Manager->ChangeMap("home", "Elsewhere");
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().MapKey, "war_002");
  EXPECT_EQ(Game().PlayerInitialPositionName, "PlayerInitialPosition_Player");
  // Still 0: the refused call must not count the layer up before it notices the running change.
  EXPECT_EQ(Game().WarMapLayer, 0);
}

TEST_F(MapChangeTest, AnUnclearedBattleMapKeepsTheWayOnClosed) {
  // Only the data is set, without loading the map; the cleared flag is left as the new game set
  // it.
  Game().WarMapLayer = 2;
  Game().MapKey = "war_002";
  Manager->GoToNextWarLevelMap();
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_EQ(Game().MapKey, "war_002");
}

TEST_F(MapChangeTest, LeavingTheLastClearedBattleMapGoesHome) {
  // One layer further would need war_011, so the way on leads home and the layer starts again from
  // 0.
  Game().WarMapLayer = 10;  // the shipped map table ends at war_010
  Game().WarMapCleared = true;
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().WarMapLayer, 0);
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().PlayerInitialPositionName, "PlayerInitialPosition");
  EXPECT_FALSE(Game().WarMapCleared);
}

TEST_F(MapChangeTest, AMapTheTableLacksIsRefusedWithAnError) {
  Manager->ChangeMap("war_999", "PlayerInitialPosition");
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "war_999"));
}

TEST_F(MapChangeTest, TheOldFightersAreReleasedAndAlliesAreHealedAtHome) {
  auto ally = std::make_shared<game::RoleData>("Militia", 1, game::RoleData::IdentityType::Ally, 1, 1);
  // Below the maximum, so the healing at the end can be seen.
  ally->HP = 3;
  Game().AllyRoleDataList.push_back(ally);
  game::Role& hero = AddFighter(Game().PlayerData);
  game::Role& allyFighter = AddFighter(ally);
  Manager->ChangeMap("home", "PlayerInitialPosition");
  RunUntilMapReady();
  EXPECT_TRUE(Manager->AllRole_Dic.Empty());
  // The roles let go of their records, while the ally's record lives on through the test's own
  // pointer.
  EXPECT_EQ(hero.TheRoleData, nullptr);
  EXPECT_EQ(allyFighter.TheRoleData, nullptr);
  EXPECT_EQ(ally->HP, ally->MaxHP());
}
