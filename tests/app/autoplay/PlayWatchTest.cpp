/*
 * Plays a hand-made saved game to the watch frame by frame and checks the figures it reports. The
 * fixture installs the fake game as the view the watch reads, and each test edits that game's data
 * between calls of Observe. The watch counts differences between frames, so a test that needs a
 * starting point observes once before its first change. The first argument of Observe is true on a
 * frame spent in the shop, the second on a frame spent in the ally list; the same change in the
 * bag counts differently under each.
 */
#include "app/autoplay/PlayWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/data/RoleData.h"
#include "game/roles/Role.h"
#include "game/world/Tree_Fruit.h"
#include "tests/support/InstalledFronts.h"
#include "tests/support/ResetGameState.h"
#include "tests/support/TempDir.h"

namespace app {
namespace {

using game::RoleData;

// The running game as the watch reads it: a saved game, a table of fighters and the map change flag.
class WatchedGame final : public testing_support::InstalledFronts<game::GameView> {
 public:
  // Null once a test has reset Data, which is how the watch is shown a run with no game yet.
  const game::GameData* SavedGame() const override { return Data.get(); }
  const game::RoleTable& Roles() const override { return Table; }
  bool IsHero(const engine::GameObject& /*object*/) const override { return false; }
  bool ChangingMap() const override { return Changing; }

  // Each call builds a separate object, so assigning a second one to Data looks like another game
  // being loaded. Money is the first entry of PropNodeList and starts at 100; the tests rely on
  // that place and write to index 0 for money, and to index 1 for the first prop they add.
  std::shared_ptr<game::GameData> NewGame() {
    auto data = std::make_shared<game::GameData>();
    data->PlayerData = std::make_shared<RoleData>("Human", 1, RoleData::IdentityType::Player, 1, 1);
    data->PlayerData->HP = 100;
    data->MapKey = "home";
    data->PropNodeList.push_back({game::MyCommonData::MoneyPropID, 100});
    return data;
  }

  // An enemy fighter in the table under `id`.
  void AddEnemy(int id) {
    engine::GameObject& object = scene.CreateObject("Enemy");
    auto& role = object.AddComponent<game::Role>();
    role.TheRoleData = std::make_shared<RoleData>("Bandit", 1, RoleData::IdentityType::Enemy, 1, 1);
    // The table is handed a pointer to a component held by the scene. Taking the id out of the
    // table later leaves the object in the scene, so the tests can make a fighter vanish from the
    // watch's sight alone.
    Table.Add(id, &role);
  }

  // Declared before Table, so it is destroyed after it and the roles outlive the table that points
  // at them.
  engine::Scene scene{"Watched"};
  game::RoleTable Table{"AllRole_Dic"};
  std::shared_ptr<game::GameData> Data;
  bool Changing = false;
};

class PlayWatchTest : public testing::Test {
 protected:
  // The game member is constructed before this body runs, so its front is installed again after
  // the reset. The content root is set before Init.
  PlayWatchTest() {
    testing_support::ResetGameState();
    engine::resources::ContentRoot::SetRoot(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content");
    game::MyCommonData::Init();
    game.Reinstall();
    game.Data = game.NewGame();
  }
  ~PlayWatchTest() override { testing_support::ResetGameState(); }

  // Fills a fresh report on each call. Reading does not restart the counts: the save test calls
  // this several times and still sees the running total.
  AutoplayReport Figures() const {
    AutoplayReport report;
    watch.FillIn(report);
    return report;
  }
  // A map change: a frame under way, then the frame it is done.
  void EnterMap(const char* key, int warLayer) {
    game.Changing = true;
    watch.Observe(false, false);
    // Key, layer and cleared flag are all written while the change is under way, so the first
    // settled frame shows the new map complete. Every entry starts uncleared.
    game.Data->MapKey = key;
    game.Data->WarMapLayer = warLayer;
    game.Data->WarMapCleared = false;
    game.Changing = false;
    watch.Observe(false, false);
  }

  // Declared before watch, whose constructor takes a path inside it. No save file exists there
  // until a test writes one.
  testing_support::TempDir folder;
  WatchedGame game;
  PlayWatch watch{folder / "Save.json"};
};

TEST_F(PlayWatchTest, MoneyInAndOutIsCountedApartAndAShopPurchaseIsABoughtProp) {
  // Sets the baseline of 100 coins. Then 100 to 130 is 30 earned and 130 to 115 is 15 spent;
  // comparing only start and end would show a single gain of 15.
  watch.Observe(false, false);
  game.Data->PropNodeList[0].Count = 130;  // a reward
  watch.Observe(false, false);
  game.Data->PropNodeList[0].Count = 115;
  game.Data->PropNodeList.push_back({4, 1});  // bread, in the shop
  watch.Observe(true, false);
  game.Data->PropNodeList.push_back({1, 5});  // fruit from a tree: not bought
  watch.Observe(false, false);
  const AutoplayReport figures = Figures();
  EXPECT_EQ(figures.MoneyEarned, 30);
  EXPECT_EQ(figures.MoneySpent, 15);
  EXPECT_EQ(figures.PropsBought, 1);
}

TEST_F(PlayWatchTest, AlliesHiredAndLostLevelsAndDeathsAreEdgesNotStates) {
  watch.Observe(false, false);
  // Two allies joining within one frame must count as two, so the watch has to compare list sizes
  // and not just notice a change. The same goes for a jump of two levels in one frame.
  game.Data->AllyRoleDataList.push_back(std::make_shared<RoleData>("Militia", 1, RoleData::IdentityType::Ally, 1, 1));
  game.Data->AllyRoleDataList.push_back(std::make_shared<RoleData>("Militia", 1, RoleData::IdentityType::Ally, 1, 1));
  game.Data->PlayerData->Level = 3;
  watch.Observe(false, false);
  game.Data->AllyRoleDataList.pop_back();
  game.Data->PlayerData->HP = 0;
  watch.Observe(false, false);
  watch.Observe(false, false);  // still down: the same death
  const AutoplayReport figures = Figures();
  EXPECT_EQ(figures.AlliesHired, 2);
  EXPECT_EQ(figures.AlliesLost, 1);
  EXPECT_EQ(figures.LevelsGained, 2);
  EXPECT_EQ(figures.Deaths, 1);
}

TEST_F(PlayWatchTest, MapsEnteredClearedAndEnemiesDefeatedAreCountedOnTheLiveMapOnly) {
  watch.Observe(false, false);
  // Both enemies are in the table before the map settles, so their later removal is a
  // disappearance the watch can notice.
  game.AddEnemy(2);
  game.AddEnemy(3);
  EnterMap("war_003", 3);
  // Gone while no map change is under way, which is what makes it a kill. The second enemy goes
  // the same way, giving two.
  game.Table.Remove(2);
  watch.Observe(false, false);
  game.Table.Remove(3);
  game.Data->WarMapCleared = true;
  watch.Observe(false, false);
  game.AddEnemy(4);
  EnterMap("home", 0);
  // The flag is raised before the removal, so the frame that lacks enemy 4 is already a changing
  // one and the kills stay at two.
  game.Changing = true;
  game.Table.Remove(4);  // released by the map change, not defeated
  watch.Observe(false, false);
  const AutoplayReport figures = Figures();
  // The map the game started on is not an entry: only the trips to war_003 and back home count,
  // and FirstMap is war_003 for the same reason. The deepest layer stays 3 after the return to
  // layer 0.
  EXPECT_EQ(figures.MapsEntered, 2);
  EXPECT_EQ(figures.MapsCleared, 1);
  EXPECT_EQ(figures.Kills, 2);
  EXPECT_EQ(figures.DeepestWarMap, 3);
  EXPECT_EQ(figures.FirstMap, "war_003");
  EXPECT_EQ(figures.LastMap, "home");
}

TEST_F(PlayWatchTest, PropsUsedFromTheAllyListAreHealsAndForgeLevelsAreUpgrades) {
  game.Data->PropNodeList.push_back({4, 3});  // bread
  watch.Observe(false, false);
  // From 3 to 2 with the ally list flag set is a heal; the next drop, from 2 to 1, has neither
  // flag set and is not.
  game.Data->PropNodeList[1].Count = 2;
  watch.Observe(false, true);  // eaten from the ally list
  game.Data->PropNodeList[1].Count = 1;
  watch.Observe(false, false);  // gone some other way: no heal
  // Upgrades add up levels, not frames with a change: two for the sword and one for the shield
  // make three.
  game.Data->PlayerData->SwordLevel += 2;
  watch.Observe(false, false);
  game.Data->PlayerData->ShieldLevel += 1;
  watch.Observe(false, false);
  const AutoplayReport figures = Figures();
  EXPECT_EQ(figures.Heals, 1);
  EXPECT_EQ(figures.Upgrades, 3);
}

TEST_F(PlayWatchTest, WaterThatAppearsOutsideTheShopIsCupsFilledAtTheWell) {
  game.Data->PropNodeList.push_back({game::MyCommonData::CupPropID, 2});
  watch.Observe(false, false);
  // The well turns both cups into cups of water.
  game.Data->PropNodeList[1] = {game::MyCommonData::WaterPropID, 2};
  // Water goes from none to two with both flags false, so two cups were filled.
  watch.Observe(false, false);
  game.Data->PropNodeList[1].Count = 3;
  watch.Observe(true, false);  // bought in the shop: a prop bought, no cup filled
  game.Data->PropNodeList[1].Count = 2;
  // The returned cup appears on an ally list frame, so it must not count as bought: PropsBought
  // stays at the one water from the shop.
  game.Data->PropNodeList.push_back({game::MyCommonData::CupPropID, 1});
  watch.Observe(false, true);  // drunk from the ally list, which gives the cup back
  const AutoplayReport figures = Figures();
  EXPECT_EQ(figures.CupsFilled, 2);
  EXPECT_EQ(figures.PropsBought, 1);
  EXPECT_EQ(figures.Heals, 1);
}

TEST_F(PlayWatchTest, FruitThatAppearsOutsideTheShopIsPickedAndEatingItIsAHeal) {
  watch.Observe(false, false);
  game.Data->PropNodeList.push_back({game::Tree_Fruit::FruitPropID, 5});  // a tree walked up to
  watch.Observe(false, false);
  // The fruit was appended last, so back() is its entry. The count runs 0 to 5 picked, 5 to 7
  // bought, 7 to 6 eaten.
  game.Data->PropNodeList.back().Count = 7;
  watch.Observe(true, false);  // two bought in the shop
  game.Data->PropNodeList.back().Count = 6;
  watch.Observe(false, true);  // one eaten from the ally list
  const AutoplayReport figures = Figures();
  EXPECT_EQ(figures.FruitPicked, 5);
  EXPECT_EQ(figures.PropsBought, 2);
  EXPECT_EQ(figures.Heals, 1);
}

TEST_F(PlayWatchTest, AGameStartedOrContinuedBringsItsOwnFiguresWhichAreNotThisRunsDoing) {
  watch.Observe(false, false);
  // Compared with the old game this one is 4900 coins richer and already cleared. The watch must
  // take it as a new baseline instead of counting the gap.
  auto continued = game.NewGame();
  continued->PropNodeList[0].Count = 5000;
  continued->PlayerData->Level = 9;
  continued->WarMapLayer = 4;
  continued->WarMapCleared = true;
  game.Data = continued;
  watch.Observe(false, false);
  // A second look at the unchanged game, so a gap counted one frame late would show as well.
  watch.Observe(false, false);
  const AutoplayReport figures = Figures();
  EXPECT_EQ(figures.MoneyEarned, 0);
  EXPECT_EQ(figures.LevelsGained, 0);
  EXPECT_EQ(figures.MapsCleared, 0);
}

// Each stay on a battle map is one visit with what the hero brought; a death and a clear belong
// to the visit they happened on, and a trip home starts none.
TEST_F(PlayWatchTest, EachStayOnABattleMapIsOneVisitWithItsEntryClearAndDeaths) {
  // The clock is static and shared between tests, so it is reset here and again at the end.
  engine::Time::Reset();
  watch.Observe(false, false);
  engine::Time::BeginFrame(10.0f);
  EnterMap("war_001", 1);
  game.Data->PlayerData->HP = 0;
  watch.Observe(false, false);
  EnterMap("home", 0);
  // He is healed only after the trip home, so the frames of that trip still show him down; they
  // must not add a second death.
  game.Data->PlayerData->HP = 100;
  game.Data->PlayerData->Level = 4;
  game.Data->PropNodeList[0].Count = 250;
  // The new money and level are seen at home before the next entry, and the second visit must
  // record them: 250 coins and level 4.
  watch.Observe(false, false);
  EnterMap("war_001", 1);
  // Five seconds pass between entering and clearing, which the test checks as a difference of the
  // two times.
  engine::Time::BeginFrame(5.0f);
  game.Data->WarMapCleared = true;
  watch.Observe(false, false);
  // Opens a third visit that is never cleared, and leaves the second one with its clear intact.
  EnterMap("war_002", 2);
  const AutoplayReport figures = Figures();
  ASSERT_EQ(figures.BattleVisits.size(), 3u);
  const auto& lost = figures.BattleVisits[0];
  EXPECT_EQ(lost.Map, "war_001");
  EXPECT_FALSE(lost.Cleared);
  EXPECT_EQ(lost.Deaths, 1);
  EXPECT_EQ(lost.MoneyOnEntry, 100);
  const auto& won = figures.BattleVisits[1];
  EXPECT_TRUE(won.Cleared);
  EXPECT_EQ(won.Deaths, 0);
  EXPECT_EQ(won.MoneyOnEntry, 250);
  EXPECT_EQ(won.LevelOnEntry, 4);
  EXPECT_NEAR(won.ClearedAtSeconds - won.EnteredAtSeconds, 5.0, 1e-3);
  EXPECT_FALSE(figures.BattleVisits[2].Cleared);
  // Visits are gathered by map: two stays on war_001 become one row with one clear and one death,
  // and war_002 gets its own.
  const auto maps = figures.BattleMaps();
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].Map, "war_001");
  EXPECT_EQ(maps[0].Entered, 2);
  EXPECT_EQ(maps[0].Cleared, 1);
  EXPECT_EQ(maps[0].Deaths, 1);
  EXPECT_EQ(maps[1].Entered, 1);
  EXPECT_NE(figures.ToJson().find("\"battleVisits\""), std::string::npos);
  EXPECT_NE(figures.ToText().find("war_001: entered 2, cleared 1, deaths 1"), std::string::npos);
  engine::Time::Reset();
}

TEST_F(PlayWatchTest, EachNewWriteOfTheSaveFileIsOneSave) {
  // Runs several frames at a time, so the test does not depend on which frame the watch notices
  // the file.
  const auto observe = [this](int frames) {
    for (int frame = 0; frame < frames; ++frame) watch.Observe(false, false);
  };
  observe(10);
  EXPECT_EQ(Figures().Saves, 0);
  engine::resources::FileIO::AtomicReplace(folder / "Save.json", "{}");
  observe(10);
  EXPECT_TRUE(watch.SaveExists());
  EXPECT_EQ(Figures().Saves, 1);
  observe(30);
  EXPECT_EQ(Figures().Saves, 1) << "an unchanged file is no new save";
  // Moves the write time forward by hand, since two writes in quick succession can carry the same
  // time on a coarse file system. The content stays the same, so the time alone must mark a new
  // save.
  std::filesystem::last_write_time(folder / "Save.json", std::filesystem::last_write_time(folder / "Save.json") + std::chrono::seconds(5));
  observe(10);
  EXPECT_EQ(Figures().Saves, 2);
}

TEST_F(PlayWatchTest, NoGameYetIsNothingToCount) {
  // The very first frame observed has no game, so there is no earlier baseline to fall back on.
  game.Data.reset();
  watch.Observe(true, false);
  EXPECT_EQ(Figures().MapsEntered, 0);
  EXPECT_FALSE(watch.SaveExists());
}

}  // namespace
}  // namespace app
