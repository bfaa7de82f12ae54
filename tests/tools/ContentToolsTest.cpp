/*
 * Tests the scanner that lists the content's prefab templates and the checker that reports faults
 * in the content as lines of text. Some tests read the shipped content in place; the others build
 * a small content folder or copy the shipped one into a temporary folder, change it, point
 * ContentRoot there and run the tool. The root and the registered components are state shared by
 * the whole process, so the fixtures reset it before and after each test. Files must be in place
 * and the root set before a tool runs. The tables of breaks pair one edit with the message it must
 * cause.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <sstream>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/core/GameComponents.h"
#include "game/data/MyCommonData.h"
#include "game/world/MyPrefabScanner.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/ContentChecker.h"
#include "tests/support/ResetGameState.h"

using engine::resources::ContentRoot;
using engine::resources::FileIO;
using testing::HasSubstr;

namespace {

// Built from the source folder known at compile time, so the tests do not depend on the directory
// they are started in. Treat it as read-only: a test that changes content works on a copy.
const std::filesystem::path ShippedContent = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

// Fixture for the tests that set up their own content. It gives them a fresh game state, helpers
// to write templates and a capture of the log.
class ContentToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    // Registered after the reset, so each test starts with the game's component types known,
    // whatever ran before it.
    game::RegisterGameComponents();
  }
  // Resets again afterwards, so that a root pointing into a deleted temporary folder does not
  // reach the next test.
  void TearDown() override { testing_support::ResetGameState(); }
  // Makes the missing parent folders first, so a test can name a nested file straight away. An
  // existing file is replaced.
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    FileIO::AtomicReplace(file, text);
  }
  // The smallest template the scanner lists. Described("a", "A") gives an object named a with the
  // components MyObject and MyPrefabDescription, the second with key A. Neither argument is
  // escaped, so both must be free of quotes and backslashes.
  static std::string Described(const std::string& name, const std::string& key) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "MyObject"}, {"type": "MyPrefabDescription", "key": ")" + key + "\"}]}";
  }

  testing_support::LogCapture log;
};

}  // namespace

TEST_F(ContentToolsTest, TheCommittedTemplateListMatchesAFreshScan) {
  testing_support::TempDir output;
  ContentRoot::SetRoot(ShippedContent);
  game::MyPrefabScanner scanner;
  // Sends the fresh list to a temporary folder; the scanner would otherwise write to its usual
  // place under the root, which here is the shipped content itself.
  scanner._jsonPath = (output / "PrefabPath.json").string();
  EXPECT_EQ(scanner.ScanPrefabs(), 0);
  // Compares the whole text, so a difference in order or layout fails as well as a missing
  // template.
  EXPECT_EQ(FileIO::ReadAllText(output / "PrefabPath.json"),
            FileIO::ReadAllText(ShippedContent / "Jsons/Prefab/PrefabPath.json"))
      << "run: build/morrowhilldon-tools scan-prefabs";
}

TEST_F(ContentToolsTest, TheScannerListsAFoldersFilesBeforeItsSubFoldersAndSkipsUndescribedTemplates) {
  testing_support::TempDir content;
  // b is written before a, so the expected order cannot come from the order of creation.
  Write(content / "Prefabs/b.prefab", Described("b", "B"));
  Write(content / "Prefabs/a.prefab", Described("a", "A"));
  // A plain sort of the paths by byte would put `Deeper` before `a.prefab`, as capitals come
  // first. This file therefore shows that a folder's own files really are listed ahead of its
  // sub-folders.
  Write(content / "Prefabs/Deeper/c.prefab", Described("c", "C"));
  Write(content / "Prefabs/Deeper/plain.prefab", R"({"name": "plain", "components": [{"type": "MyObject"}]})");
  Write(content / "Prefabs/notes.txt", "not a template");
  // Has `.prefab` in its name but not at the end, so it must not be picked up even though its text
  // is a complete template.
  Write(content / "Prefabs/old.prefab.bak", Described("old", "Old"));
  Write(content / "Early/z.prefab", Described("z", "Z"));
  ContentRoot::SetRoot(content.Path());

  game::MyPrefabScanner scanner;
  // The return value counts templates that failed to read. Skipping one that lacks a description
  // is only a warning and leaves it at 0.
  EXPECT_EQ(scanner.ScanPrefabs(), 0);
  std::vector<std::string> keys, paths;
  for (const auto& node : scanner.nodes) {
    keys.push_back(node.Key);
    paths.push_back(node.Path);
  }
  // Z comes first because the folder Early sorts before Prefabs; then a and b from Prefabs itself,
  // then c from its sub-folder.
  EXPECT_THAT(keys, testing::ElementsAre("Z", "A", "B", "C"));
  // Paths are kept relative to the content root and without the extension.
  EXPECT_EQ(paths[1], "Prefabs/a");
  EXPECT_EQ(paths[3], "Prefabs/Deeper/c");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "预制体 Prefabs/Deeper/plain, 不包含脚本 MyPrefabDescription, 已跳过"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "加入记录的预制体: Prefabs/a"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "scan finish"));
  // With `_jsonPath` left alone, the list goes to its usual place under the current root.
  EXPECT_TRUE(FileIO::Exists(content / "Jsons/Prefab/PrefabPath.json"));
}

TEST_F(ContentToolsTest, TheShippedContentIsSound) {
  ContentRoot::SetRoot(ShippedContent);
  // The baseline for every broken copy below: only because the untouched content gives no problems
  // can a single edit be expected to give exactly one. On a failure the matcher prints the
  // reported lines.
  EXPECT_THAT(tools::ContentChecker().Run(), testing::IsEmpty());
}

// One edit to the content and the report it must cause. Name becomes the suffix of the test's
// name, so it is unique within its table and made of letters only.
struct ContentBreak {
  const char* Name;
  const char* File;
  // From is replaced by To in File; an empty From writes To as the whole file, and an empty To
  // removes the whole line that holds From.
  std::string From;
  std::string To;
  // A part of the expected line, not necessarily all of it, so a case can leave out details such
  // as the exact spot where a way is blocked.
  const char* Problem;
};

// Does the same setup as ContentToolsTest, but has the parameterised base that the tables of
// breaks need.
class BrokenContent : public testing::TestWithParam<ContentBreak> {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    game::RegisterGameComponents();
  }
  void TearDown() override { testing_support::ResetGameState(); }
  testing_support::LogCapture log;
};

namespace {

// Breaks a copy of the shipped content as `change` says and returns what the check reports.
std::vector<std::string> ProblemsOfABrokenCopy(const testing_support::TempDir& content, const ContentBreak& change) {
  // Copies everything, not just the file to be broken, because many rules compare one file with
  // another, such as a role named in one table with its row in a second.
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  const auto file = content / change.File;
  // With an empty From the file is not read at all, so it need not exist yet; that is how a case
  // adds a new file.
  std::string text = change.From.empty() ? std::string() : FileIO::ReadAllText(file);
  if (!change.From.empty()) {
    // Only the first occurrence is changed. If the shipped file no longer holds the text, the
    // throw stops the test with a clear message; otherwise the copy would stay whole and the check
    // would seem to have missed a fault.
    const std::size_t at = text.find(change.From);
    if (at == std::string::npos) throw std::runtime_error(std::string(change.File) + " lacks " + change.From);
    if (change.To.empty()) {
      // Finds where the line begins: just after the last line break at or before the match. For
      // the From "\r\nBandit,8," the match is on the break itself, so `start` lands two characters
      // on, at the B.
      const std::size_t start = text.rfind("\r\n", at + 1) + 2;
      text.erase(start, text.find("\r\n", start) + 2 - start);
    } else {
      text.replace(at, change.From.size(), change.To);
    }
  } else {
    text = change.To;
  }
  FileIO::AtomicReplace(file, text);
  // The root moves to the copy only after the edit is on disk, so the checker loads the broken
  // version.
  ContentRoot::SetRoot(content.Path());
  return tools::ContentChecker().Run();
}

}  // namespace

// Each copy of the content is broken in one place, and the check reports exactly that, once.
TEST_P(BrokenContent, IsReportedInOneLineNamingTheFileAndThePlace) {
  testing_support::TempDir content;
  const auto problems = ProblemsOfABrokenCopy(content, GetParam());
  // Fatal, because the next line reads problems[0]. The count also shows that one fault does not
  // set off further reports from rules that depend on the same data.
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_THAT(problems[0], HasSubstr(GetParam().Problem));
}

// Numbers past what the game can build or add up stop the tables from loading; the report names
// the file, the line and the column, as the game's own log does.
INSTANTIATE_TEST_SUITE_P(
    LoadRanges, BrokenContent,
    testing::Values(
        ContentBreak{"EnemyCountOfTheIntLimit", "CSV/WarMapEnemy.csv", "war_001,Bandit,1,2,1,1",
                     "war_001,Bandit,1,2147483647,1,1",
                     "CSV/WarMapEnemy.csv:4:4 (Count): column Count holds 2147483647, out of its range 1 to 200"},
        ContentBreak{"NegativePrice", "CSV/Hire.csv", "Militia,80", "Militia,-5",
                     "CSV/Hire.csv:4:2 (Price): column Price holds -5, out of its range 0 to 1000000000"},
        ContentBreak{"LevelThatIsNoNumber", "CSV/Role.csv", "\r\nBandit,8,", "\r\nBandit,8x,",
                     "CSV/Role.csv:91:2 (Level): number format: column Level holds \"8x\", not an integer"},
        ContentBreak{"RowTooShortForItsColumns", "CSV/WarMapEnemy.csv", "war_001,Bandit,1,2,1,1", "war_001,Bandit,1",
                     "CSV/WarMapEnemy.csv:4: index out of range: row 0 has 3 field(s), column Count is field 4"}),
    [](const testing::TestParamInfo<ContentBreak>& test) { return std::string(test.param.Name); });

// A map piece's template is shared by many maps, so one break there is named on each map that
// holds the piece; the map's own file and the piece are named.
class BrokenMapPiece : public BrokenContent {};

TEST_P(BrokenMapPiece, IsReportedNamingTheMapAndThePiece) {
  testing_support::TempDir content;
  const auto problems = ProblemsOfABrokenCopy(content, GetParam());
  // Looks for one matching line among all of them, since the same break may be reported once for
  // each map that uses the piece.
  EXPECT_THAT(problems, testing::Contains(HasSubstr(GetParam().Problem))) << testing::PrintToString(problems);
}

// A fighter the game cannot drive leaves its battle maps uncleared for ever; the report names
// the template and the missing piece.
INSTANTIATE_TEST_SUITE_P(
    Fighters, BrokenMapPiece,
    testing::Values(
        ContentBreak{"FighterWithoutController", "Prefabs/Roles/Role_Bandit.prefab", "\"controller\": \"Animators/Humanoid\"",
                     "\"controller\": \"\"", "Prefabs/Roles/Role_Bandit.prefab: fighter 'Role_Bandit': Animator: no controller"},
        ContentBreak{"FighterWithoutALeftHand", "Prefabs/Roles/Role_Brute.prefab",
                     "\"hand_Left\": \"Role_Brute/Body/Torso/Arm_L/Hand_L\"", "\"hand_Left\": \"\"",
                     "Prefabs/Roles/Role_Brute.prefab: fighter 'Role_Brute': HandManager: hand_Left and hand_Right must both lead to a hand"},
        ContentBreak{"ControllerWithoutTheDieParameter", "Animators/Humanoid.json", "{\"name\": \"die\", \"type\": \"bool\"}",
                     "{\"name\": \"die\", \"type\": \"trigger\"}",
                     "fighter 'Role_Hero': Animator 'Animators/Humanoid': no bool parameter 'die'"}),
    [](const testing::TestParamInfo<ContentBreak>& test) { return std::string(test.param.Name); });

// Here the content mostly loads but breaks a rule of the checker, whose limits can be tighter than
// the loader's. Count 150 fits the loader's 1 to 200 but not 1 to 100, and a price of 5000000 is
// under the loader's 1000000000 but over 1000000. For the pay rule, war_001 has two Bandits, so
// cutting their money from 18 to 7 makes the map pay 14, one short of the bread at 15. Cases with
// an empty From write a whole file, such as the scene that does not load.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenContent,
    testing::Values(
        ContentBreak{"RowWithTooManyFields", "CSV/Hire.csv", "Militia,80\r\n", "Militia,80,9\r\n",
                     "CSV/Hire.csv:4: 3 fields, but the header names 2 columns"},
        ContentBreak{"EmptyLineBetweenRows", "CSV/Hire.csv", "Militia,80\r\n", "Militia,80\r\n\r\n",
                     "CSV/Hire.csv:5: an empty line between rows"},
        ContentBreak{"EnemyRoleLevelWithoutARow", "CSV/WarMapEnemy.csv", "war_001,Bandit,1,2,1,1", "war_001,Bandit,99,2,1,1",
                     "CSV/WarMapEnemy.csv:4: role type 'Bandit' at level 99 has no row in CSV/Role.csv"},
        ContentBreak{"EnemyRoleTypeWithoutARow", "CSV/WarMapEnemy.csv", "war_001,Bandit,1,2,1,1", "war_001,Ghost,1,2,1,1",
                     "CSV/WarMapEnemy.csv:4: role type 'Ghost' at level 1 has no row"},
        ContentBreak{"RoleLevelsWithAGap", "CSV/Role.csv", "\r\nBandit,8,", "", "CSV/Role.csv:91: Bandit level 9 where level 8 belongs"},
        ContentBreak{"BattleMapWithoutEnemies", "CSV/Map.csv", "暗影王座\r\n", "暗影王座\r\nwar_011,Jsons/Maps/war_010,0,1,终点\r\n",
                     "CSV/Map.csv:15: battle map 'war_011' has no row in CSV/WarMapEnemy.csv"},
        ContentBreak{"EnemyWeaponLevelWithoutARow", "CSV/WarMapEnemy.csv", "war_001,Bandit,1,2,1,1", "war_001,Bandit,1,2,11,1",
                     "CSV/WarMapEnemy.csv:4: SwordLevel 11 has no row in CSV/Sword.csv"},
        ContentBreak{"EnemyCountOutOfRange", "CSV/WarMapEnemy.csv", "war_001,Bandit,1,2,1,1", "war_001,Bandit,1,150,1,1",
                     "CSV/WarMapEnemy.csv:4: Count 150 is outside 1 to 100"},
        ContentBreak{"HireRoleTypeWithoutARow", "CSV/Hire.csv", "Militia,80", "Ghost,80",
                     "CSV/Hire.csv:4: role type 'Ghost' has no row in CSV/Role.csv"},
        ContentBreak{"HireRoleWithoutALevelTheHeroHas", "CSV/Hire.csv", "Guardian,200\r\n", "Guardian,200\r\nBandit,100\r\n",
                     "CSV/Hire.csv:7: role type 'Bandit' has no CSV/Role.csv row at level 11, 12, 13, 14, 15, 16, 17, 18, 19, 20"},
        ContentBreak{"PriceOutOfRange", "CSV/Hire.csv", "Militia,80", "Militia,5000000", "CSV/Hire.csv:4: Price 5000000 is outside 0 to 1000000"},
        ContentBreak{"ReturnedPropThatDoesNotExist", "CSV/Prop.csv", "Sprites/Props/Fruit,30,-1", "Sprites/Props/Fruit,30,9",
                     "CSV/Prop.csv:4: ReturnPropID 9 is neither -1 nor a prop of the table"},
        ContentBreak{"WaterThatDoesNotHeal", "CSV/Prop.csv", "Sprites/Props/Water,40,2", "Sprites/Props/Water,0,2",
                     "CSV/Prop.csv: prop 3 (the water) must heal"},
        ContentBreak{"BattleMapThatPaysLessThanTheCheapestHeal", "CSV/Role.csv", "Sprites/Heads/Bandit,10,18\r\n",
                     "Sprites/Heads/Bandit,10,7\r\n",
                     "CSV/WarMapEnemy.csv: battle map 'war_001' pays 14 money, less than the cheapest healing prop of the shop (面包 at 15)"},
        ContentBreak{"TableNamesAnUnlistedTemplate", "CSV/Sword.csv", "1,4,Sword_01,", "1,4,Nothing_01,",
                     "CSV/Sword.csv:4: template key 'Nothing_01' is not in the template path list"},
        ContentBreak{"SpriteThatIsMissing", "CSV/Prop.csv", "Sprites/Props/Fruit", "Sprites/Props/Nowhere",
                     "CSV/Prop.csv:4: sprite 'Sprites/Props/Nowhere'"},
        ContentBreak{"SpriteThatDoesNotDecode", "Sprites/Props/Fruit.png", "", "not a png",
                     "CSV/Prop.csv:4: sprite 'Sprites/Props/Fruit': Sprites/Props/Fruit.png: not a PNG file"},
        ContentBreak{"SceneNamesAnUnlistedTemplate", "Scenes/Maps/home.scene", R"("key": "Ground")", R"("key": "Nowhere")",
                     "Scenes/Maps/home.scene: object 'Ground': template key 'Nowhere' is not in the template path list"},
        ContentBreak{"SceneThatDoesNotLoad", "Scenes/Broken.scene", "", R"({"name": "Broken", "objects": [{"name": ""}]})",
                     "Scenes/Broken.scene: object '': every object needs a non-empty \"name\""}),
    [](const testing::TestParamInfo<ContentBreak>& test) { return std::string(test.param.Name); });

TEST_F(ContentToolsTest, ABrokenAnimatorControllerIsReportedWithItsFile) {
  testing_support::TempDir content;
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  // This is valid JSON, so the report has to come from reading it as a controller: `states` is a
  // number there, not a set of states.
  FileIO::AtomicReplace(content / "Animators/Broken.json", R"({"parameters": [], "states": 7})");
  ContentRoot::SetRoot(content.Path());
  const auto problems = tools::ContentChecker().Run();
  // Matches the path without its extension, so the test does not depend on whether the message
  // adds `.json`.
  EXPECT_THAT(problems, testing::Contains(HasSubstr("Animators/Broken")));
}

TEST_F(ContentToolsTest, AScanWithATemplateThatFailsToReadLeavesTheListAsItWas) {
  testing_support::TempDir content;
  Write(content / "Prefabs/a.prefab", Described("a", "A"));
  // Cut off in the middle of the component list, so it cannot be parsed, while a.prefab beside it
  // is complete.
  Write(content / "Prefabs/b.prefab", R"({"name": "b", "components": [{"type": "MyObject"}, )");
  // Text that no scan would produce, so finding it unchanged afterwards proves the list was not
  // rewritten.
  const std::string listed = R"({"data": [{"name": "nodes", "data": "kept as it was"}]})";
  Write(content / "Jsons/Prefab/PrefabPath.json", listed);
  ContentRoot::SetRoot(content.Path());

  game::MyPrefabScanner scanner;
  // One template failed, so the result is 1. The list is all or nothing: the readable a.prefab is
  // not written to it either, as a partial list would drop templates that the old one still names.
  EXPECT_EQ(scanner.ScanPrefabs(), 1);
  EXPECT_EQ(FileIO::ReadAllText(content / "Jsons/Prefab/PrefabPath.json"), listed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/b.prefab: not valid JSON"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1 template(s) failed to read; the template list"));
}

// The map pieces' wiring and what home and each battle map must hold.
INSTANTIATE_TEST_SUITE_P(
    Maps, BrokenMapPiece,
    testing::Values(
        ContentBreak{"MapNodeWithAnUnlistedKey", "Jsons/Maps/war_003.json",
                     R"(\"Key\":\"PositionMarker\",\"Name\":\"PlayerInitialPosition_Enemy\")",
                     R"(\"Key\":\"Missing\",\"Name\":\"PlayerInitialPosition_Enemy\")",
                     "Jsons/Maps/war_003.json: node 3 'PlayerInitialPosition_Enemy': template key 'Missing' is not in the template path list"},
        ContentBreak{"BattleMapWithoutGate", "Jsons/Maps/war_004.json", R"(\"Key\":\"Gate\")", R"(\"Key\":\"Crate\")",
                     "Jsons/Maps/war_004.json: a battle map needs a gate that opens on clear"},
        ContentBreak{"BattleMapWithoutWayOn", "Jsons/Maps/war_002.json", R"(\"Key\":\"Exit_War\")", R"(\"Key\":\"Crate\")",
                     "Jsons/Maps/war_002.json: a battle map needs a \"war\" exit"},
        ContentBreak{"BattleMapWithoutWayHome", "Jsons/Maps/war_009.json", R"(\"Key\":\"Exit_Home\")", R"(\"Key\":\"Crate\")",
                     "Jsons/Maps/war_009.json: a battle map needs an exit home"},
        ContentBreak{"HomeWithoutWell", "Jsons/Maps/home.json", R"(\"Key\":\"Well\")", R"(\"Key\":\"Crate\")",
                     "Jsons/Maps/home.json: the home map has no Building_Well"},
        ContentBreak{"MarkerNameUsedTwice", "Jsons/Maps/war_001.json", R"(\"Name\":\"Ground\")",
     R"(\"Name\":\"PlayerInitialPosition_Enemy\")", "'PlayerInitialPosition_Enemy': the name is used twice"},
        ContentBreak{"ExitToAnUnknownMap", "Prefabs/World/Exit_Home.prefab", R"("mapKey": "home")", R"("mapKey": "harbour")",
                     "the exit leads to 'harbour', which CSV/Map lacks"},
        ContentBreak{"ExitToAMissingMarker", "Prefabs/World/Exit_Home.prefab", R"("playerInitialPositionName": "PlayerInitialPosition")",
     R"("playerInitialPositionName": "Gatehouse")", "the exit's marker 'Gatehouse' is not a RolePlacer marker on map 'home'"},
        ContentBreak{"ShopDoorThatIsNoTrigger", "Prefabs/World/Building_Shop.prefab", R"("isTrigger": true)", R"("isTrigger": false)",
                     "Building_Shop has no interactableObject on a trigger volume"},
        // A crate as wide as the door set in front of the shop: the way to the door is blocked.
        ContentBreak{"CrateBlockingTheShopDoor", "Jsons/Maps/home.json",
                     R"(\"Name\":\"Crate\",\"Position\":{\"x\":-5.5,\"y\":0.0,\"z\":4.0},\"Rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0},\"LocalScale\":{\"x\":1.0,\"y\":1.0,\"z\":1.0})",
                     R"(\"Name\":\"Crate\",\"Position\":{\"x\":-9.52,\"y\":0.0,\"z\":-4.76},\"Rotation\":{\"x\":0.0,\"y\":0.2164,\"z\":0.0,\"w\":0.9763},\"LocalScale\":{\"x\":4.0,\"y\":1.0,\"z\":3.0})",
                     "Jsons/Maps/home.json: piece 'Shop' cannot be reached on foot from 'PlayerInitialPosition' without touching another "
                     "trigger: the way is blocked at"},
        // The way into battle a step in front of the shop door, where a walk to the door runs into it.
        ContentBreak{"ExitInFrontOfTheShopDoor", "Jsons/Maps/home.json",
                     R"(\"Name\":\"Exit_War\",\"Position\":{\"x\":0.0,\"y\":0.0,\"z\":-12.5})",
                     R"(\"Name\":\"Exit_War\",\"Position\":{\"x\":-6.5,\"y\":0.0,\"z\":-5.5})",
                     "Jsons/Maps/home.json: the straight way from 'PlayerInitialPosition' to 'Shop' runs into exit 'Exit_War'"},
        // A battle map whose way on is walled in behind its gate.
        ContentBreak{"GateWalledIn", "Jsons/Maps/war_001.json", R"(\"Name\":\"Wall_Far\",\"Position\":{\"x\":0.0,\"y\":0.0,\"z\":18.0})",
                     R"(\"Name\":\"Wall_Far\",\"Position\":{\"x\":0.0,\"y\":0.0,\"z\":12.6})",
                     "Jsons/Maps/war_001.json: piece 'Exit_War' cannot be reached on foot from 'PlayerInitialPosition_Player'"},
        ContentBreak{"TreeWithoutBareLook", "Prefabs/World/Tree_Fruit.prefab", "\",\n   \"tree_NoFruit\": \"Tree_Fruit/Crown_Bare\"", "\"",
                     "the fruit tree lacks one of its looks"}),
    [](const testing::TestParamInfo<ContentBreak>& test) { return std::string(test.param.Name); });

// Makes two unrelated faults in one copy: no prop heals any more, and the shop's row template
// loses the component that its list needs. Removing the healing takes an edit to every row, which
// a single From and To cannot express.
TEST_F(ContentToolsTest, ThePanelsNeedAHealingPropAndARowComponentOnEveryRowTemplate) {
  testing_support::TempDir content;
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  // Splitting at "\n" leaves the "\r" at the end of each line. It stays in the last field, and
  // adding "\n" back below restores the original line ends.
  std::istringstream props(FileIO::ReadAllText(content / "CSV/Prop.csv"));
  std::string withoutHealing;
  int lineNumber = 0;
  for (std::string line; std::getline(props, line); ++lineNumber) {
    if (lineNumber >= 3) {
      // Every prop's HPRecover (the second field from the end) becomes 0.
      const std::size_t last = line.rfind(',');
      // Searches from just before the last comma, which would otherwise be found again.
      const std::size_t before = line.rfind(',', last - 1);
      // Keeps everything up to the second comma from the end and everything from the last one on.
      // A row ending in `Sprites/Props/Fruit,30,-1` becomes `Sprites/Props/Fruit,0,-1`.
      line = line.substr(0, before + 1) + "0" + line.substr(last);
    }
    withoutHealing += line + "\n";
  }
  FileIO::AtomicReplace(content / "CSV/Prop.csv", withoutHealing);
  // Overwrites the shipped row with a template that has only MyObject and the description. Its key
  // stays the same, so the list still finds the template and the missing row component is what
  // gets reported.
  Write(content / "Prefabs/UI/ShopItem_UI.prefab", Described("ShopItem_UI", "ShopItem_UI"));
  ContentRoot::SetRoot(content.Path());

  const auto problems = tools::ContentChecker().Run();
  // Searched for among all lines, because with no healing left other rules, such as the one that
  // the water must heal, can report as well.
  EXPECT_THAT(problems, testing::Contains(HasSubstr("CSV/Prop.csv: no prop has HPRecover above 0")));
  EXPECT_THAT(problems, testing::Contains(HasSubstr("Prefabs/UI/ShopItem_UI.prefab: object 'ShopItem_UI': a row of the 'ShopItem_UI' list needs ShopItem_UI")));
  // The bag's row template was not touched, so a report about it would mean that the check mixes
  // up the lists.
  EXPECT_THAT(problems, testing::Not(testing::Contains(HasSubstr("'BagItem_UI' list"))));
}
