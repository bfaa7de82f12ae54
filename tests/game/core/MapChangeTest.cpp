/*
 * Drives the game manager through map changes and checks what they leave behind: the key and
 * battle number in the game data, the fighters with their ids and places, the black screen, the
 * notice and the log. A test prepares the game data, starts a change through ChangeMap,
 * GoToNextWarLevelMap or GameStart, and runs frames until it ends before it looks at fighters or
 * markers. The key and the battle number can be read as soon as a change has started. Tests of
 * altered content work on a copy, which has to be complete before the game fixture loads its
 * scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/ui/TextMesh.h"
#include "game/core/MapChange.h"
#include "game/base/MyEvents.h"
#include "game/data/MyCommonData.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/GameTips_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Start_UI.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyPrefabDescription.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/game/core/GameFixture.h"
#include "tests/support/TempDir.h"

using game::MapChange;
using Identity = game::RoleData::IdentityType;

namespace {

struct RoleUpdateCounter {
  int count = 0;
  void OnRoleUpdate(game::MyEvents::Objs /*objs*/) { ++count; }
};

class MapChangeTest : public testing::Test, public testing_support::GameFixture {
 protected:
  void SetUp() override { LogInAndStartNewGame(); }
  game::GameData& Game() { return *Manager->Data; }

  // Enters battle map `layer` as the "war" exit would from the map before it.
  void EnterBattleMap(int layer, bool cleared) {
    Game().WarMapLayer = layer;
    Manager->ChangeMap(MapChange::WarMapKey(layer), MapChange::AllyMarkerName);
    // Set once the change has started but before its first frame, so this is the value in force
    // when the fighters are placed: true leaves the enemies out.
    Game().WarMapCleared = cleared;
    RunUntilMapReady();
  }
  // The returned record is the one in the list, so a test can change its HP or compare it by
  // pointer with what a fighter carries.
  std::shared_ptr<game::RoleData> Hire(const std::string& roleType, int level) {
    auto ally = std::make_shared<game::RoleData>(roleType, level, Identity::Ally, 1, 1);
    Game().AllyRoleDataList.push_back(ally);
    return ally;
  }
  // Tests index this list by the order of the ids: the hero at 0, then the enemies, then the
  // allies.
  std::vector<game::Role*> Fighters() {
    std::vector<game::Role*> fighters;
    for (const auto& [id, role] : Manager->AllRole_Dic) fighters.push_back(role);
    return fighters;
  }
  static std::string TemplateOf(const game::Role& role) {
    return role.GetComponent<game::MyPrefabDescription>()->Key();
  }
  // Every enemy removed as its death would; the next frame's check finds the map cleared.
  void ClearEnemies() {
    // The ids are gathered first, so that no fighter is removed while the loop is still walking
    // AllRole_Dic.
    std::vector<int> enemies;
    for (const auto& [id, role] : Manager->AllRole_Dic) {
      if (role->TheRoleData->TheIdentityType == Identity::Enemy) enemies.push_back(id);
    }
    for (int id : enemies) Manager->RemoveRole_CauseByRoleDead(id);
    RunFrames(1);
  }
  engine::Vector3 MarkerPosition(const std::string& name) {
    return game::MyMapHandler::Instance->FindChildObject(name)->GetTransform().Position();
  }
};

// Counts lines rather than asking whether one exists, so a test can tell a single failure from a
// repeated one. The comparison adds 0 or 1, so a line counts once however often it holds the
// fragment.
int ErrorsWith(const testing_support::LogCapture& log, const std::string& fragment) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.Level == engine::LogLevel::Error && line.Text.find(fragment) != std::string::npos;
  return count;
}

// A copy of the shipped content with one change, made before the scene loads over it.
class ChangedContent {
 public:
  using Change = std::function<void(const std::filesystem::path&)>;
  // The whole tree is copied because the game reads its content from one root; the change then
  // works on the copy and leaves the shipped files as they are.
  explicit ChangedContent(const Change& change) {
    std::filesystem::copy(testing_support::GameFixture::ShippedContent(), Root(),
                          std::filesystem::copy_options::recursive);
    change(Root());
  }
  std::filesystem::path Root() const { return _dir / "content"; }

  // Changes the first match and fails the test if there is none, so a case cannot pass on content
  // that was left unbroken. Binary mode keeps the line ends as they are, which lets a pattern
  // contain "\r\n".
  static void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::stringstream text;
    // The unnamed input stream closes at the end of this statement, before the same file is opened
    // for writing below.
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::string content = text.str();
    const std::size_t at = content.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    content.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  }

 private:
  testing_support::TempDir _dir;
};

// Bandits above level 1 and militia at level 4 name other bodies, so the template a fighter was
// made from shows which row chose it.
void SplitBodies(const std::filesystem::path& root) {
  std::stringstream text;
  text << std::ifstream(root / "CSV/Role.csv", std::ios::binary).rdbuf();
  std::string table = text.str();
  const auto rename = [&table](const std::string& rowStart, const std::string& from, const std::string& to) {
    // The row start includes the line break before it, so the match begins at a row's first
    // column; the body is then searched from there on and not from the top of the table.
    const std::size_t row = table.find(rowStart);
    ASSERT_NE(row, std::string::npos) << rowStart;
    const std::size_t key = table.find(from, row);
    table.replace(key, from.size(), to);
  };
  rename("\nBandit,2,", "Role_Bandit", "Role_Brute");
  rename("\nMilitia,4,", "Role_Militia", "Role_Guardian");
  std::ofstream(root / "CSV/Role.csv", std::ios::binary | std::ios::trunc) << table;
}

// Bases are built in the order they are listed here, so the changed copy exists before GameFixture
// loads from Root(), and it is deleted after the game has gone.
class SplitBodiesTest : public testing::Test, public ChangedContent, public testing_support::GameFixture {
 protected:
  SplitBodiesTest() : ChangedContent(&SplitBodies), testing_support::GameFixture(Root()) {}
  void SetUp() override { LogInAndStartNewGame(); }
};

}  // namespace

TEST(MapChangeKeyTest, BattleMapKeysArePaddedToThreeDigitsAndNeverCut) {
  EXPECT_EQ(MapChange::WarMapKey(1), "war_001");
  EXPECT_EQ(MapChange::WarMapKey(12), "war_012");
  EXPECT_EQ(MapChange::WarMapKey(1000), "war_1000");
}

// The answer 0 means that the key belongs to no battle map. A number that can be read is not
// enough: war_0010 would be battle 10, but the key of battle 10 is war_010, so it is refused.
TEST(MapChangeKeyTest, OnlyABattleMapsOwnKeyGivesItsBattleNumber) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"war_001", 1}, {"war_010", 10}, {"war_1000", 1000}, {"home", 0},   {"war_01", 0},
      {"war_0010", 0}, {"war_00a", 0}, {"war_000", 0},     {"WAR_001", 0}, {"", 0}};
  for (const auto& [key, layer] : cases) EXPECT_EQ(MapChange::WarMapLayerOf(key), layer) << key;
}

TEST_F(MapChangeTest, AChangeRunsBehindTheBlackScreenWithRoleUpdatesOffUntilItEnds) {
  RoleUpdateCounter counter;
  // The handler points at the local counter, so it must be removed before the test returns. The
  // checks in between are EXPECT_ ones, which do not leave the function when they fail.
  const auto handler = game::MyEvents::CommonEvent::Bind<&RoleUpdateCounter::OnRoleUpdate>(&counter);
  game::MyEvents::Regist(game::MyEvents::EventKey::OnRoleUpdate, handler);
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().WarMapLayer, 1);
  EXPECT_EQ(Game().MapKey, "war_001");
  EXPECT_EQ(Game().PlayerInitialPositionName, "PlayerInitialPosition_Player");
  int frames = 0;
  bool sawBlack = false;
  // Steps through the frames itself instead of calling RunUntilMapReady, because the full black is
  // gone again by the end of the change and has to be caught on the way.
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
  game::MyEvents::Remove(game::MyEvents::EventKey::OnRoleUpdate, handler);
}

TEST_F(MapChangeTest, ASecondChangeWhileOneRunsChangesNothing) {
  Manager->ChangeMap("war_002", "PlayerInitialPosition_Player");
  Manager->ChangeMap("home", "Elsewhere");
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().MapKey, "war_002");
  EXPECT_EQ(Game().PlayerInitialPositionName, "PlayerInitialPosition_Player");
  // A GoToNextWarLevelMap that got through would have made this 1. ChangeMap leaves the number
  // alone even for a battle map's key, which is why other tests set WarMapLayer themselves.
  EXPECT_EQ(Game().WarMapLayer, 0);
}

TEST_F(MapChangeTest, AnUnclearedBattleMapKeepsTheWayOnClosed) {
  // No battle map is built here: the way on is decided from the game data, so setting these fields
  // is enough.
  Game().WarMapLayer = 2;
  Game().MapKey = "war_002";
  Game().WarMapCleared = false;
  Manager->GoToNextWarLevelMap();
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_EQ(Game().MapKey, "war_002");
}

TEST_F(MapChangeTest, LeavingTheLastClearedBattleMapGoesHome) {
  Game().WarMapLayer = 10;  // the shipped map table ends at war_010
  Game().MapKey = "war_010";
  Game().WarMapCleared = true;
  // The next number would be 11, and war_011 is not in the table, so the way on leads home and the
  // count goes back to 0. The checks need no frames, as the data changes with the call.
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().WarMapLayer, 0);
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().PlayerInitialPositionName, "PlayerInitialPosition");
  EXPECT_FALSE(Game().WarMapCleared);
}

TEST_F(MapChangeTest, ATripHomeFromAClearedBattleMapKeepsTheProgressAndTheWarExitGoesOn) {
  const auto ally = Hire("Militia", 2);
  EnterBattleMap(3, false);
  ClearEnemies();
  ASSERT_TRUE(Game().WarMapCleared);
  // Lowered so that the full HP checked at home can come from the healing alone.
  ally->HP = 1;
  Manager->ChangeMap("home", "PlayerInitialPosition");  // war_003's exit home
  RunUntilMapReady();
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().WarMapLayer, 3) << "the progress is kept on the way home";
  EXPECT_FALSE(Log.Contains(engine::LogLevel::Error, "failed at step")) << "home is built as the town";
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 1u) << "the hero alone: allies wait in town";
  EXPECT_EQ(ally->HP, ally->MaxHP()) << "allies are healed at home";
  RunFrames(2);
  // Emptied just before the save, because ElementsAre accepts the save's own tip and nothing
  // beside it.
  Tips.clear();
  Manager->Save();
  EXPECT_THAT(Tips, testing::ElementsAre("已成功保存")) << "saving is allowed in town";
  Manager->Show_Shop_UI();  // a visit to the shop changes nothing of the progress
  RunFrames(2);
  Manager->Hide_Shop_UI();
  Manager->GoToNextWarLevelMap();  // the town's 出征 exit
  EXPECT_EQ(Game().MapKey, "war_004");
  EXPECT_EQ(Game().WarMapLayer, 4);
  RunUntilMapReady();
  EXPECT_EQ(Manager->mapName->GetText(), "幽暗峡谷");
  // The hero and one ally make two, so a count above that means at least one enemy stands on the
  // map.
  EXPECT_GT(Manager->AllRole_Dic.Count(), 1u + Game().AllyRoleDataList.size()) << "war_004's enemies are placed";
  RunFrames(1);
  EXPECT_FALSE(Game().WarMapCleared);
}

TEST_F(MapChangeTest, LeavingABattleMapUnclearedLeadsBackToItFromTown) {
  EnterBattleMap(3, false);
  Manager->ChangeMap("home", "PlayerInitialPosition");
  RunUntilMapReady();
  // Town has no enemies, so a cleared check that ran there would find the battle won. These frames
  // give it the chance to do so.
  RunFrames(2);
  EXPECT_EQ(Game().WarMapLayer, 3);
  EXPECT_FALSE(Game().WarMapCleared) << "the cleared check does not run in town";
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().MapKey, "war_003") << "the 出征 exit is open, and leads to the battle left undone";
  RunUntilMapReady();
  EXPECT_GT(Manager->AllRole_Dic.Count(), 1u);
}

TEST_F(MapChangeTest, AGameContinuedInTownAfterWarThreeGoesOnToWarFour) {
  EnterBattleMap(3, false);
  ClearEnemies();
  Manager->ChangeMap("home", "PlayerInitialPosition");
  RunUntilMapReady();
  Manager->Save();
  Game().WarMapLayer = 0;  // what is on the manager now is thrown away by continuing
  // False continues the saved game instead of starting a new one. The 3 expected below must then
  // come from the file, as the manager's own number was just set to 0.
  Manager->GameStart(false);
  RunUntilMapReady();
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().WarMapLayer, 3) << "the saved game keeps the layer";
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 1u);
  Manager->GoToNextWarLevelMap();
  // Reaching battle 4 shows that the cleared flag was saved along with the number; without it the
  // exit would lead back to war_003.
  EXPECT_EQ(Game().MapKey, "war_004");
}

TEST_F(MapChangeTest, TheWayOnSaysWhereItLeadsAndTheGateWhetherItIsOpen) {
  // The piece is looked up at each call, because the change to war_010 replaces the map and its
  // signs.
  const auto signOf = [](const char* piece) {
    return game::MyMapHandler::Instance->FindChildObject(piece)->GetGameObject().GetComponentInChildren<engine::ui::TextMesh>()->GetText();
  };
  // Battle 9 is the last with another after it, so a single step on shows both texts of the exit.
  EnterBattleMap(9, false);
  EXPECT_EQ(signOf("Exit_War"), "前往下一战场");
  RunFrames(1);
  EXPECT_EQ(signOf("Gate"), "城门紧闭");
  ClearEnemies();
  // ClearEnemies has already run the frame that finds the map cleared; this one lets the gate's
  // sign follow.
  RunFrames(1);
  EXPECT_EQ(signOf("Gate"), "城门已开");
  Manager->GoToNextWarLevelMap();
  RunUntilMapReady();
  ASSERT_EQ(Game().MapKey, "war_010");
  EXPECT_EQ(signOf("Exit_War"), "凯旋 返回晨丘镇") << "the last battle map's way out leads home";
  RunFrames(1);
  EXPECT_EQ(signOf("Gate"), "城门紧闭") << "a new map's gate starts closed";
}

TEST_F(MapChangeTest, TheHerosDeathOnABattleMapStartsTheChainAgain) {
  EnterBattleMap(3, false);
  Game().PlayerData->HP = 0;
  // The removal of the hero starts the change home by itself, with no ChangeMap from the test.
  // Unlike a walk home, which keeps the 3, it puts the number back to 0.
  Manager->RemoveRole_CauseByRoleDead(Hero().RoleID());
  RunUntilMapReady();
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().WarMapLayer, 0);
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().MapKey, "war_001");
}

TEST_F(MapChangeTest, AMapTheTableLacksIsRefusedWithAnError) {
  Manager->ChangeMap("war_999", "PlayerInitialPosition");
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "war_999"));
}

TEST_F(MapChangeTest, TheOldFightersAreReleasedAndAlliesAreHealedAtHome) {
  auto ally = std::make_shared<game::RoleData>("Militia", 1, game::RoleData::IdentityType::Ally, 1, 1);
  ally->HP = 3;
  Game().AllyRoleDataList.push_back(ally);
  // Allies are not placed at home, so the fighter is added by hand to give the change an old one
  // to release.
  game::Role& allyFighter = AddFighter(ally);
  Manager->ChangeMap("home", "PlayerInitialPosition");
  RunUntilMapReady();
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 1u) << "the hero alone, placed anew";
  EXPECT_FALSE(Manager->AllRole_Dic.ContainsKey(allyFighter.RoleID()));
  // The fighter lets go of the record, but the list and this test still share it, so its healed HP
  // can be read below.
  EXPECT_EQ(allyFighter.TheRoleData, nullptr);
  EXPECT_EQ(ally->HP, ally->MaxHP());
}

TEST_F(MapChangeTest, ABattleMapFillsTheDamageNumberAndTipPoolsForItsFightersWhileTheScreenIsBlack) {
  game::MyPrefabLoader& loader = *game::MyPrefabLoader::Instance;
  // Counts the objects waiting in a pool, with 0 for a key that has no pool yet.
  const auto idle = [&loader](const char* key) {
    const game::MyObjectPool* pool = loader.FindPool(key);
    return pool != nullptr ? pool->PoolSize() : 0;
  };
  const int numbersAtHome = idle(game::Role::JumpNumberKey);
  Hire("Militia", 2);
  EnterBattleMap(3, false);
  const int fighters = static_cast<int>(Manager->AllRole_Dic.Count());
  EXPECT_GE(fighters, 3);
  // On war_003 the hero, four enemies and one ally make six fighters, so at least 24 numbers must
  // be waiting.
  EXPECT_GE(idle(game::Role::JumpNumberKey), 4 * fighters) << "was " << numbersAtHome << " at home";
  EXPECT_GE(idle(game::GameTips_UI::TipTemplateKey), 8);
}

TEST_F(MapChangeTest, TheHeroStandsOnTheNamedMarkerAloneAtHomeWithIdOne) {
  Hire("Militia", 2);
  Manager->ChangeMap("home", "PlayerInitialPosition");
  RunUntilMapReady();
  ASSERT_EQ(Manager->AllRole_Dic.Count(), 1u) << "no ally is placed at home";
  EXPECT_EQ(Hero().TheRoleData, Game().PlayerData);
  EXPECT_EQ(Hero().GetGameObject().Parent(), &game::MyMapHandler::Instance->GetGameObject());
  EXPECT_TRUE(Hero().GetGameObject().ActiveInHierarchy());
  // Fighters are set down 0.2 above their marker, hence the offset here and in the grid test
  // below.
  const engine::Vector3 expected = MarkerPosition("PlayerInitialPosition") + engine::Vector3(0.0f, 0.2f, 0.0f);
  EXPECT_NEAR(glm::distance(Hero().GetTransform().Position(), expected), 0.0f, 1e-4f);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "home, PlayerInitialPosition"));
}

TEST_F(MapChangeTest, IdsRunHeroThenEnemiesByRowAndCountThenAlliesInListOrder) {
  const auto first = Hire("Militia", 2);
  const auto second = Hire("Swordsman", 3);
  EnterBattleMap(3, false);  // war_003: three level-3 bandits, then one level-3 brute
  const std::vector<game::Role*> fighters = Fighters();
  ASSERT_EQ(fighters.size(), 1u + 4u + 2u);
  // The hero has id 1, the four enemies 2 to 5 and the two allies 6 and 7, so an id is one more
  // than its index.
  for (std::size_t i = 0; i < fighters.size(); ++i) EXPECT_EQ(fighters[i]->RoleID(), static_cast<int>(i) + 1);
  EXPECT_EQ(fighters[0]->TheRoleData, Game().PlayerData);
  const std::vector<std::tuple<std::string, int, int, int>> enemies = {
      {"Bandit", 3, 1, 1}, {"Bandit", 3, 1, 1}, {"Bandit", 3, 1, 1}, {"Brute", 3, 2, 1}};
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const game::RoleData& record = *fighters[1 + i]->TheRoleData;
    EXPECT_EQ(record.TheIdentityType, Identity::Enemy);
    EXPECT_EQ(std::tuple(record.RoleType, record.Level, record.SwordLevel, record.ShieldLevel), enemies[i]) << i;
  }
  EXPECT_EQ(fighters[5]->TheRoleData, first) << "the ally's own record, so its damage is saved";
  EXPECT_EQ(fighters[6]->TheRoleData, second);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "ally Swordsman"));
}

TEST_F(MapChangeTest, AlliesFollowTheHeroOnHisGridAndEnemiesStartTheirsAtTheFirstPoint) {
  Hire("Militia", 1);
  EnterBattleMap(1, false);
  const std::vector<game::Role*> fighters = Fighters();
  // The four are the hero, two enemies and the ally, which is why the ally is looked for at index
  // 3.
  ASSERT_EQ(fighters.size(), 4u);
  const engine::Vector3 up(0.0f, 0.2f, 0.0f);
  EXPECT_NEAR(glm::distance(fighters[0]->GetTransform().Position(), MarkerPosition(MapChange::AllyMarkerName) + up), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(fighters[1]->GetTransform().Position(), MarkerPosition(MapChange::EnemyMarkerName) + up), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(fighters[3]->GetTransform().Position(), fighters[0]->GetTransform().Position()), 2.0f, 1e-3f)
      << "the ally takes the second point of the hero's grid";
}

TEST_F(MapChangeTest, EveryVisitStartsEachMarkerAtItsFirstGridPoint) {
  Hire("Militia", 1);
  std::vector<engine::Vector3> firstVisit;
  // The trip home between the visits rebuilds the map. Grid places still counted as taken from the
  // first visit would move the fighters along on the second.
  for (int visit = 0; visit < 2; ++visit) {
    EnterBattleMap(1, false);
    std::vector<engine::Vector3> positions;
    for (game::Role* role : Fighters()) positions.push_back(role->GetTransform().Position());
    if (visit == 0) {
      firstVisit = positions;
    } else {
      ASSERT_EQ(positions.size(), firstVisit.size());
      for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(glm::distance(positions[i], firstVisit[i]), 0.0f, 1e-4f) << "fighter " << i;
      }
    }
    Manager->ChangeMap("home", "PlayerInitialPosition");
    RunUntilMapReady();
  }
}

TEST_F(MapChangeTest, ABattleMapEnteredAsClearedPlacesTheHeroAndTheAlliesOnly) {
  Hire("Guardian", 2);
  EnterBattleMap(4, true);
  const std::vector<game::Role*> fighters = Fighters();
  ASSERT_EQ(fighters.size(), 2u);
  EXPECT_EQ(fighters[1]->TheRoleData->TheIdentityType, Identity::Ally);
  // With no enemies on the map, the check that runs in these frames has to leave the flag set.
  RunFrames(2);
  EXPECT_TRUE(Game().WarMapCleared);
}

TEST_F(MapChangeTest, AContinuedGameEntersItsSavedMap) {
  Game().WarMapLayer = 2;
  Game().WarMapCleared = true;
  Game().MapKey = "war_002";
  Game().PlayerInitialPositionName = MapChange::AllyMarkerName;
  // The save is made while the hero stands at home; the key and marker written into it, not the
  // place he stands in, decide where the continued game begins.
  Manager->Save();
  Manager->GameStart(false);
  RunUntilMapReady();
  EXPECT_EQ(Manager->mapName->GetText(), "荒废农庄");
  ASSERT_EQ(Manager->AllRole_Dic.Count(), 1u) << "saved cleared: no enemies";
  EXPECT_EQ(Hero().TheRoleData, Game().PlayerData);
}

TEST_F(MapChangeTest, TheWarExitsLeadThroughEveryBattleMapAndThenHome) {
  for (int layer = 1; layer <= 10; ++layer) {
    Manager->GoToNextWarLevelMap();
    EXPECT_EQ(Game().MapKey, MapChange::WarMapKey(layer));
    RunUntilMapReady();
    EXPECT_GT(Manager->AllRole_Dic.Count(), 1u) << "enemies on " << Game().MapKey;
    // The way on stays closed without this, and the next round would still find the key of the map
    // before.
    Game().WarMapCleared = true;  // as if every enemy had fallen
  }
  Manager->GoToNextWarLevelMap();
  RunUntilMapReady();
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().WarMapLayer, 0);
  EXPECT_FALSE(Log.Contains(engine::LogLevel::Error, "failed at step"));
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 1u) << "home after the last battle map is the town";
  Manager->GoToNextWarLevelMap();
  EXPECT_EQ(Game().MapKey, "war_001") << "the end of the chain starts it again";
}

TEST_F(SplitBodiesTest, EnemiesAreMadeFromTheLevelOneBodyAndAlliesFromTheirOwnLevels) {
  // The local has the name of the namespace. Before "::" the compiler looks only for namespaces,
  // types and templates, so game::RoleData below still names the class.
  auto& game = *Manager->Data;
  game.AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 4, Identity::Ally, 1, 1));
  game.AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 3, Identity::Ally, 1, 1));
  game.WarMapLayer = 2;  // war_002: three level-2 bandits
  Manager->ChangeMap("war_002", MapChange::AllyMarkerName);
  RunUntilMapReady();
  std::vector<std::string> bodies;
  for (const auto& [id, role] : Manager->AllRole_Dic) bodies.push_back(role->GetComponent<game::MyPrefabDescription>()->Key());
  // The level-2 row now says Role_Brute, yet the level-2 bandits come as Role_Bandit, the body of
  // the level-1 row. The militia differ by their own rows: level 4 gives Role_Guardian, level 3
  // Role_Militia.
  EXPECT_EQ(bodies, (std::vector<std::string>{"Role_Hero", "Role_Bandit", "Role_Bandit", "Role_Bandit", "Role_Guardian",
                                              "Role_Militia"}));
}

// Content broken in one place: the change ends playable at home with the cause in the log.
struct BrokenCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  int layer;
  void (*breakContent)(const std::filesystem::path&);
  // The name of the step as the error line in the log quotes it.
  const char* step;
};

void RemoveBattleMapFile(const std::filesystem::path& root) { std::filesystem::remove(root / "Jsons/Maps/war_001.json"); }
void RenameEnemyMarker(const std::filesystem::path& root) {
  ChangedContent::Replace(root / "Jsons/Maps/war_001.json", "PlayerInitialPosition_Enemy", "SomewhereElse");
}
void DropEnemyRows(const std::filesystem::path& root) {
  // This row holds war_002's three bandits. Its line end goes with it, so no empty line stays
  // behind in the table.
  ChangedContent::Replace(root / "CSV/WarMapEnemy.csv", "war_002,Bandit,2,3,1,1\r\n", "");
}
void MissingEnemyBody(const std::filesystem::path& root) {
  std::stringstream text;
  text << std::ifstream(root / "CSV/Role.csv", std::ios::binary).rdbuf();
  std::string table = text.str();
  // The level-1 row is the one to break, since enemies take their body from it whatever their own
  // level.
  const std::size_t row = table.find("\nBandit,1,");
  const std::size_t key = table.find("Role_Bandit", row);
  // 11 is the length of "Role_Bandit".
  table.replace(key, 11, "Role_Nobody");
  std::ofstream(root / "CSV/Role.csv", std::ios::binary | std::ios::trunc) << table;
}

// The cases stop the change at three different steps, and the later it fails, the more there is to
// undo. The battle number has to fit the broken content: the dropped row belongs to war_002, so
// that case enters map 2.
const BrokenCase kBrokenCases[] = {
    {"MissingMapFile", 1, &RemoveBattleMapFile, "build the map"},
    {"MissingMarker", 1, &RenameEnemyMarker, "request the enemies"},
    {"MissingEnemyRows", 2, &DropEnemyRows, "request the enemies"},
    {"MissingTemplate", 1, &MissingEnemyBody, "place the enemies"},
};

class BrokenContentTest : public testing::TestWithParam<BrokenCase>,
                          public ChangedContent,
                          public testing_support::GameFixture {
 protected:
  // GoogleTest sets the parameter before it builds the fixture, so GetParam can already be used
  // here to choose the change.
  BrokenContentTest() : ChangedContent(GetParam().breakContent), testing_support::GameFixture(Root()) {}
  void SetUp() override { LogInAndStartNewGame(); }
};

TEST_P(BrokenContentTest, AFailingBattleMapBringsTheHeroHomeWithTheScreenClear) {
  auto& game = *Manager->Data;
  game.AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 1, Identity::Ally, 1, 1));
  game.WarMapLayer = GetParam().layer;
  Manager->ChangeMap(MapChange::WarMapKey(GetParam().layer), MapChange::AllyMarkerName);
  // One wait covers both the failed change and the return home, as ChangingMap stays true until
  // the hero is back.
  RunUntilMapReady();
  EXPECT_EQ(game.MapKey, "home");
  EXPECT_EQ(game.WarMapLayer, 0);
  EXPECT_EQ(game::BlackScreen_UI::Instance->Alpha(), 0.0f);
  EXPECT_TRUE(Manager->RoleUpdatesEnabled());
  ASSERT_EQ(Manager->AllRole_Dic.Count(), 1u) << "what the failed map placed is gone; the hero stands at home";
  // Exactly one error: the battle map's change failed and the way home did not.
  EXPECT_EQ(ErrorsWith(Log, "failed at step"), 1);
  const std::string line = "map change to '" + MapChange::WarMapKey(GetParam().layer) + "' failed at step '" +
                           GetParam().step + "'";
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, line)) << line;
  // The enemy marker belongs to battle maps and the plain one to home, so the two lookups show
  // which map's pieces are standing.
  EXPECT_EQ(game::MyMapHandler::Instance->FindChildObject(MapChange::EnemyMarkerName), nullptr);
  EXPECT_NE(game::MyMapHandler::Instance->FindChildObject("PlayerInitialPosition"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

void RemoveHomeFile(const std::filesystem::path& root) { std::filesystem::remove(root / "Jsons/Maps/home.json"); }

class BrokenHomeTest : public testing::Test, public ChangedContent, public testing_support::GameFixture {
 protected:
  // With home itself gone there is no map to fall back on, so a new game already fails. The test
  // therefore logs in and taps new game in its own body.
  BrokenHomeTest() : ChangedContent(&RemoveHomeFile), testing_support::GameFixture(Root()) {}
};

TEST_F(BrokenHomeTest, AHomeThatCannotBeBuiltEndsOnTheNoticeInChineseWithTheErrorInTheLog) {
  LogIn();
  game::Start_UI::Instance->OnNewGameButtonClicked();
  RunUntilMapReady();
  ASSERT_NE(game::Notice_UI::Instance, nullptr);
  EXPECT_TRUE(game::Notice_UI::Instance->GetGameObject().ActiveSelf());
  const std::string notice = game::Notice_UI::Instance->glyphcard_Content->GetText();
  EXPECT_THAT(notice, testing::HasSubstr("家园地图无法载入"));
  // Chinese characters are bytes of 0x80 and above in UTF-8 and are passed over; digits and ASCII
  // punctuation are allowed too. The unsigned parameter matters, because isalpha is undefined for
  // negative values.
  EXPECT_TRUE(std::none_of(notice.begin(), notice.end(), [](unsigned char c) { return c < 0x80 && std::isalpha(c); }))
      << "the player reads no English internals: " << notice;
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "build the map")) << "the English detail is in the log";
  EXPECT_EQ(game::BlackScreen_UI::Instance->Alpha(), 0.0f);
  // Even with no map and no hero, the change has to end in full, with the screen clear and role
  // updates on again.
  EXPECT_TRUE(Manager->RoleUpdatesEnabled());
  EXPECT_TRUE(Manager->AllRole_Dic.Empty());
  EXPECT_EQ(ErrorsWith(Log, "failed at step"), 1) << "home is not retried for ever";
}
