#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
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

using engine::resources::ContentRoot;
using engine::resources::FileIO;
using testing::HasSubstr;

namespace {

const std::filesystem::path ShippedContent = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

class ContentToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    engine::TemplateLibrary::Clear();
  }
  void TearDown() override {
    engine::TemplateLibrary::Clear();
    ContentRoot::SetRoot({});
    game::MyCommonData::Clear();
  }
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    FileIO::AtomicReplace(file, text);
  }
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
  scanner._jsonPath = (output / "PrefabPath.json").string();
  EXPECT_EQ(scanner.ScanPrefabs(), 0);
  EXPECT_EQ(FileIO::ReadAllText(output / "PrefabPath.json"),
            FileIO::ReadAllText(ShippedContent / "Jsons/Prefab/PrefabPath.json"))
      << "run: build/morrowhilldon-tools scan-prefabs";
}

TEST_F(ContentToolsTest, TheScannerListsAFoldersFilesBeforeItsSubFoldersAndSkipsUndescribedTemplates) {
  testing_support::TempDir content;
  Write(content / "Prefabs/b.prefab", Described("b", "B"));
  Write(content / "Prefabs/a.prefab", Described("a", "A"));
  Write(content / "Prefabs/Deeper/c.prefab", Described("c", "C"));
  Write(content / "Prefabs/Deeper/plain.prefab", R"({"name": "plain", "components": [{"type": "MyObject"}]})");
  Write(content / "Prefabs/notes.txt", "not a template");
  Write(content / "Prefabs/old.prefab.bak", Described("old", "Old"));
  Write(content / "Early/z.prefab", Described("z", "Z"));
  ContentRoot::SetRoot(content.Path());

  game::MyPrefabScanner scanner;
  EXPECT_EQ(scanner.ScanPrefabs(), 0);
  std::vector<std::string> keys, paths;
  for (const auto& node : scanner.nodes) {
    keys.push_back(node.Key);
    paths.push_back(node.Path);
  }
  EXPECT_THAT(keys, testing::ElementsAre("Z", "A", "B", "C"));
  EXPECT_EQ(paths[1], "Prefabs/a");
  EXPECT_EQ(paths[3], "Prefabs/Deeper/c");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "预制体 Prefabs/Deeper/plain, 不包含脚本 MyPrefabDescription, 已跳过"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "加入记录的预制体: Prefabs/a"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "scan finish"));
  EXPECT_TRUE(FileIO::Exists(content / "Jsons/Prefab/PrefabPath.json"));
}

TEST_F(ContentToolsTest, TheShippedContentIsSound) {
  ContentRoot::SetRoot(ShippedContent);
  const auto problems = tools::ContentChecker().Run();
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(ContentToolsTest, AMapThatNamesAnUnknownKeyIsReportedWithItsFileAndNode) {
  testing_support::TempDir content;
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  const auto mapFile = content / "Jsons/Maps/war_003.json";
  std::string text = FileIO::ReadAllText(mapFile);
  const std::string from = R"(\"Key\":\"PositionMarker\",\"Name\":\"PlayerInitialPosition_Enemy\")";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), R"(\"Key\":\"Missing\",\"Name\":\"PlayerInitialPosition_Enemy\")");
  FileIO::AtomicReplace(mapFile, text);
  ContentRoot::SetRoot(content.Path());

  const auto problems = tools::ContentChecker().Run();
  EXPECT_THAT(problems, testing::Contains(HasSubstr(
                            "Jsons/Maps/war_003.json: node 2 'PlayerInitialPosition_Enemy': key 'Missing' is not in the template path list")));
}

TEST_F(ContentToolsTest, ABrokenAnimatorControllerIsReportedWithItsFile) {
  testing_support::TempDir content;
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  FileIO::AtomicReplace(content / "Animators/Broken.json", R"({"parameters": [], "states": 7})");
  ContentRoot::SetRoot(content.Path());
  const auto problems = tools::ContentChecker().Run();
  EXPECT_THAT(problems, testing::Contains(HasSubstr("Animators/Broken")));
}

TEST_F(ContentToolsTest, ThePanelsNeedAHealingPropAndARowComponentOnEveryRowTemplate) {
  testing_support::TempDir content;
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  std::istringstream props(FileIO::ReadAllText(content / "CSV/Prop.csv"));
  std::string withoutHealing;
  int lineNumber = 0;
  for (std::string line; std::getline(props, line); ++lineNumber) {
    if (lineNumber >= 3) {
      // Every prop's HPRecover (the second field from the end) becomes 0.
      const std::size_t last = line.rfind(',');
      const std::size_t before = line.rfind(',', last - 1);
      line = line.substr(0, before + 1) + "0" + line.substr(last);
    }
    withoutHealing += line + "\n";
  }
  FileIO::AtomicReplace(content / "CSV/Prop.csv", withoutHealing);
  Write(content / "Prefabs/UI/ShopItem_UI.prefab", Described("ShopItem_UI", "ShopItem_UI"));
  ContentRoot::SetRoot(content.Path());

  const auto problems = tools::ContentChecker().Run();
  EXPECT_THAT(problems, testing::Contains(HasSubstr("CSV/Prop.csv: no prop has HPRecover above 0")));
  EXPECT_THAT(problems, testing::Contains(HasSubstr("Prefabs/UI/ShopItem_UI.prefab: object 'ShopItem_UI': a row of the 'ShopItem_UI' list needs ShopItem_UI")));
  EXPECT_THAT(problems, testing::Not(testing::Contains(HasSubstr("'BagItem_UI' list"))));
}
