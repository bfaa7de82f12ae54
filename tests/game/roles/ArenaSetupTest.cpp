/*
 * Checks how the arena component turns lines of text into fighters on the map and later names a
 * winner. It holds back while a map change is under way or no game runs, then places the entries
 * it can make and logs the others. The tests steer it by flipping flags on the fake game front and
 * stepping frames, and read the results from the front's role table, the saved data and the log.
 */
#include "game/roles/ArenaSetup.h"

#include <gtest/gtest.h>

#include "game/roles/Player.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

using Outcome = game::ArenaSetup::Outcome;
using Identity = game::RoleData::IdentityType;

class ArenaSetupTest : public RolesFixture {
 protected:
  ArenaSetupTest() {
    engine::Scene& scene = App->GetScene();
    engine::GameObject& markers = scene.CreateObject("Markers");
    markers.CreateChild("Hero").GetTransform().SetPosition({1.0f, 0.0f, -3.0f});
    markers.CreateChild("Ally").GetTransform().SetPosition({-2.0f, 0.0f, -3.0f});
    markers.CreateChild("Enemy").GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    engine::GameObject& arena = scene.CreateObject("Arena");
    // Kept inactive until the entries are filled in, so the component does not become active with
    // an empty list.
    arena.SetActive(false);
    Arena = &arena.AddComponent<game::ArenaSetup>();
    // Entries 0 to 2 are good. The rest fail for one reason each: an unknown role name, a marker
    // that does not exist, an unknown side, and a missing field.
    Arena->Fighters = {"Player Human 1 1 1 Markers/Hero",
                       "Ally Militia 2 1 1 Markers/Ally",
                       "Enemy Bandit 1 1 1 Markers/Enemy",
                       "Ally Nobody 1 1 1 Markers/Ally",
                       "Enemy Bandit 1 1 1 Markers/Missing",
                       "Friend Bandit 1 1 1 Markers/Enemy",
                       "Enemy Bandit 1 1"};
    // Cleared so that the later comparison with the saved game's record cannot be met by one that
    // was there beforehand.
    Front.Data.PlayerData = nullptr;
    Front.Changing = true;  // the game manager's first map change is under way
    arena.SetActive(true);
  }

  game::ArenaSetup* Arena = nullptr;
};

TEST_F(ArenaSetupTest, WaitsForTheMapChangeThenPlacesTheListedFightersOnTheirMarkers) {
  RunFrames(3);
  EXPECT_FALSE(Arena->Placed()) << "a change under way would release them again";
  EXPECT_TRUE(Front.Table.Empty());
  Front.Changing = false;
  RunFrames(1);
  ASSERT_TRUE(Arena->Placed());
  // Three of the seven entries can be made, and they take the ids 1 to 3 in list order.
  ASSERT_EQ(Front.Table.Count(), 3u);
  game::Role* hero = Front.Table.At(1);
  EXPECT_NE(dynamic_cast<game::Player*>(hero), nullptr) << "the hero's template carries the player's controls";
  EXPECT_EQ(hero->TheRoleData, Front.Data.PlayerData) << "the hero's record is the saved game's";
  EXPECT_EQ(hero->GetTransform().Position(), engine::Vector3(1.0f, 0.0f, -3.0f));
  ASSERT_EQ(Front.Data.AllyRoleDataList.size(), 1u);
  EXPECT_EQ(Front.Table.At(2)->TheRoleData, Front.Data.AllyRoleDataList[0]);
  EXPECT_EQ(Front.Table.At(2)->TheRoleData->Level, 2);
  EXPECT_EQ(Front.Table.At(3)->TheRoleData->TheIdentityType, Identity::Enemy);
}

// One step per frame: the first waits, the second starts the game, the third places the fighters
// without starting another game.
TEST_F(ArenaSetupTest, StartsANewGameItselfWhenNoneRunsAndTheFightersFollowIt) {
  Front.HasGame = false;
  Front.Changing = false;
  RunFrames(1);
  EXPECT_TRUE(Front.StartedGames.empty()) << "the manager's own start-up comes first";
  RunFrames(1);
  EXPECT_EQ(Front.StartedGames, std::vector<bool>{true});
  RunFrames(1);
  EXPECT_TRUE(Arena->Placed());
  EXPECT_EQ(Front.StartedGames.size(), 1u);
}

TEST_F(ArenaSetupTest, NamesTheSceneAndTheEntryOfEveryFighterItCannotMake) {
  Front.Changing = false;
  RunFrames(2);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "Nobody 1 at 'Markers/Ally'"));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "marker 'Markers/Missing' not found"));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "Fighters[5] \"Friend Bandit 1 1 1 Markers/Enemy\""));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "Fighters[6] \"Enemy Bandit 1 1\""));
  // The second frame after the change adds nobody, so placing happens once.
  EXPECT_EQ(Front.Table.Count(), 3u);
}

TEST_F(ArenaSetupTest, SaysOnceWhichSideWonWhenTheOtherHasNobodyStanding) {
  Front.Changing = false;
  RunFrames(2);
  EXPECT_EQ(Arena->Result(), Outcome::Undecided);
  // Fighter 3 is the only enemy, so its fall decides the fight with the hero and the militia ally
  // still up. Felling those two afterwards must not turn the result around.
  Front.Table.At(3)->TheRoleData->HP = 0;
  RunFrames(1);
  EXPECT_EQ(Arena->Result(), Outcome::HeroSideWon);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "arena: the hero's side won with 2 standing"));
  Front.Table.At(1)->TheRoleData->HP = 0;
  Front.Table.At(2)->TheRoleData->HP = 0;
  RunFrames(1);
  EXPECT_EQ(Arena->Result(), Outcome::HeroSideWon) << "the first outcome stands";
}

}  // namespace
}  // namespace roles_testing
