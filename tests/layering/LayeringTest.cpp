#include <ostream>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "tests/layering/LayerTable.h"
#include "tests/layering/LibraryScan.h"

namespace {

const std::filesystem::path kRoot = MORROWHILLDON_SOURCE_DIR;

const layering::LayerTable& Table() {
  static const layering::LayerTable table = layering::LayerTable::Load(kRoot / "tests/layering/Layers.txt");
  return table;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + '\n';
  return text;
}

// The checker itself, on includes the tree does not (or must not) hold.
struct JudgeCase {
  const char* File;
  const char* Included;
  const char* Refusal;  // fragment of the refusal, or nullptr when allowed
};

void PrintTo(const JudgeCase& c, std::ostream* out) { *out << c.File << " includes " << c.Included; }

class LayerJudgeTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(LayerJudgeTest, AnIncludeIsAllowedOnlyAlongAnArrow) {
  const JudgeCase& example = GetParam();
  const auto refusal = Table().Judge({example.File, 12, example.Included});
  if (example.Refusal == nullptr) {
    EXPECT_FALSE(refusal.has_value()) << *refusal;
  } else {
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(std::string(example.File) + ":12: includes " + example.Included), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find(example.Refusal), std::string::npos) << *refusal;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Includes, LayerJudgeTest,
    testing::Values(JudgeCase{"game/data/GameData.cpp", "game/ui/GameTips_UI.h", "game_data may not use game_ui"},
                    JudgeCase{"game/world/RolePlacer.cpp", "game/core/Tips.h", nullptr},
                    JudgeCase{"game/world/RolePlacer.cpp", "game/core/MyFrameLoop.h", "game_world may not use game_core"},
                    JudgeCase{"game/core/MyEvents.cpp", "game/input/Joystick_UI.h", "game_core_base may not use game_input"},
                    JudgeCase{"game/core/MyFrameLoop.cpp", "game/ui/GameTips_UI.h", nullptr},
                    JudgeCase{"game/roles/Role.cpp", "engine/base/Log.h", nullptr},
                    JudgeCase{"game/world/MyObject.cpp", "game/roles/Role.h", "game_world may not use game_roles"},
                    JudgeCase{"engine/templates/TemplateLibrary.cpp", "engine/app/Application.h", "engine_templates may not use engine_app"},
                    JudgeCase{"engine/core/Scene.cpp", "engine/render/Camera.h", "engine_core may not use engine_render"},
                    JudgeCase{"engine/ui/Canvas.cpp", "engine/physics/Physics.h", "engine_ui may not use engine_physics"},
                    JudgeCase{"engine/ui/Canvas.cpp", "game/core/Tips.h", "engine_ui may not use game_core_base"},
                    JudgeCase{"engine/sound/SoundService.cpp", "engine/core/Scene.h", "engine_sound may not use engine_core"},
                    JudgeCase{"engine/network/Socket.cpp", "engine/core/Scene.h", "engine_network has no row"},
                    JudgeCase{"app/main.cpp", "game/core/MyFrameLoop.h", nullptr}),
    [](const testing::TestParamInfo<JudgeCase>& example) {
      std::string name = std::string(example.param.File) + "_" + example.param.Included;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(LayerTable, ARowNamingAnUnknownUnitOrTwoRowsForOneUnitAreRefused) {
  EXPECT_THROW(layering::LayerTable::Parse("a: b\n", "t.txt"), std::runtime_error);
  EXPECT_THROW(layering::LayerTable::Parse("a:\na:\n", "t.txt"), std::runtime_error);
  EXPECT_THROW(layering::LayerTable::Parse("a b\n", "t.txt"), std::runtime_error);
}

TEST(LayerTable, ACircleAlongTheArrowsIsFound) {
  const auto table = layering::LayerTable::Parse("a: b\nb: c\nc: a\nd: a\n", "t.txt");
  ASSERT_TRUE(table.FindCircle().has_value());
  EXPECT_EQ(*table.FindCircle(), "a -> b -> c -> a");
  EXPECT_FALSE(layering::LayerTable::Parse("a: b\nb: c\nc:\nd: a c\n", "t.txt").FindCircle().has_value());
}

TEST(LibraryScan, ReadsNameSourcesAndBothLinkListsWithoutComments) {
  const auto libraries = layering::ParseLibraries(
      "# morrowhilldon_library(ignored SOURCES X.cpp)\n"
      "morrowhilldon_library(game_x\n  SOURCES A.cpp B.cpp # engine_app\n  PUBLIC_LIBS game_data\n  PRIVATE_LIBS fmt::fmt)\n",
      "game/x");
  ASSERT_EQ(libraries.size(), 1u);
  EXPECT_EQ(libraries[0].Name, "game_x");
  EXPECT_EQ(libraries[0].Sources, (std::vector<std::string>{"A.cpp", "B.cpp"}));
  EXPECT_EQ(libraries[0].Links, (std::vector<std::string>{"game_data", "fmt::fmt"}));
}

// The tree itself.
TEST(Layering, TheTableOfAllowedDependenciesHasNoCircle) {
  const auto circle = Table().FindCircle();
  EXPECT_FALSE(circle.has_value()) << *circle;
}

TEST(Layering, EveryIncludeInTheTreeFollowsAnArrowOfTheTable) {
  const auto edges = layering::ScanIncludes(kRoot);
  ASSERT_GT(edges.size(), 100u) << "the include scan found almost nothing under " << kRoot;
  std::vector<std::string> refusals;
  for (const auto& edge : edges) {
    if (auto refusal = Table().Judge(edge)) refusals.push_back(*refusal);
  }
  EXPECT_TRUE(refusals.empty()) << Joined(refusals);
}

TEST(Layering, NoTwoFoldersIncludeEachOtherInACircle) {
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& edge : layering::ScanIncludes(kRoot)) {
    const auto from = Table().UnitOf(edge.File);
    const auto to = Table().UnitOf(edge.Included);
    if (from && to && *from != *to) graph[*from].insert(*to);
  }
  const auto circle = layering::FindCircle(graph);
  EXPECT_FALSE(circle.has_value()) << *circle;
}

TEST(Layering, EveryLibraryHoldsItsOwnFolderAndLinksOnlyAlongTheTable) {
  const auto libraries = layering::ScanLibraries(kRoot);
  std::set<std::string> names;
  for (const auto& library : libraries) names.insert(library.Name);
  ASSERT_TRUE(names.contains("engine_app") && names.contains("game_core_base") && names.contains("game_core"));
  std::vector<std::string> faults;
  for (const auto& library : libraries) {
    const std::string where = library.Folder + "/CMakeLists.txt: " + library.Name;
    if (!Table().Has(library.Name)) faults.push_back(where + " has no row in the layer table");
    for (const auto& source : library.Sources) {
      const auto unit = Table().UnitOf(library.Folder + "/" + source);
      if (unit != library.Name) faults.push_back(where + " builds " + source + ", which belongs to " + unit.value_or("no unit"));
    }
    for (const auto& link : library.Links) {
      if (Table().Has(link) && !Table().MayUse(library.Name, link)) faults.push_back(where + " links " + link + ", which it may not use");
    }
  }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

}  // namespace
