/*
 * Tests the layer checker on small examples, then the real source tree with it, and last the
 * checker again on a copy of the tree with one fault put in. The example cases and the tree tests
 * share one table loaded from Layers.txt, while the parsing tests bring their own text. The copy
 * is made once for its whole suite, so each case must put back the file it changed before the next
 * one runs.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tests/layering/LayerTable.h"
#include "tests/layering/LayeredFolders.h"
#include "tests/layering/LibraryScan.h"
#include "tests/layering/TreeCheck.h"

namespace {

// The build defines the macro as the source folder; the tests read the tree there, not in the
// build folder.
const std::filesystem::path kRoot = MORROWHILLDON_SOURCE_DIR;

// Loaded at the first call and kept for the rest of the process. Later changes to a table file do
// not show here, so the broken copy loads its own.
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// JudgeCase; it lets a failing case print its two paths.
void PrintTo(const JudgeCase& c, std::ostream* out) { *out << c.File << " includes " << c.Included; }

class LayerJudgeTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(LayerJudgeTest, AnIncludeIsAllowedOnlyAlongAnArrow) {
  const JudgeCase& example = GetParam();
  // The 12 is an arbitrary line number; what matters is that the same number comes back in the
  // message checked below.
  const auto refusal = Table().Judge({example.File, 12, example.Included});
  if (example.Refusal == nullptr) {
    // The streamed part runs only when the check fails, which is when refusal holds a value to
    // read.
    EXPECT_FALSE(refusal.has_value()) << *refusal;
  } else {
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find(std::string(example.File) + ":12: includes " + example.Included), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find(example.Refusal), std::string::npos) << *refusal;
  }
}

// Judge compares path strings and opens no files, so a case may name a file that does not exist.
// The expected answers do depend on the rows of Layers.txt: adding or removing an arrow there can
// call for a change here.
INSTANTIATE_TEST_SUITE_P(
    Includes, LayerJudgeTest,
    testing::Values(JudgeCase{"game/data/GameData.cpp", "game/ui/GameTips_UI.h", "game_data may not use game_ui"},
                    JudgeCase{"game/world/RolePlacer.cpp", "game/base/Tips.h", nullptr},
                    JudgeCase{"game/world/RolePlacer.cpp", "game/core/MyFrameLoop.h", "game_world may not use game_core"},
                    JudgeCase{"game/base/MyEvents.cpp", "game/input/Joystick_UI.h", "game_base may not use game_input"},
                    JudgeCase{"game/base/Tips.cpp", "game/core/MyGameManager.h", "game_base may not use game_core"},
                    JudgeCase{"game/core/MyFrameLoop.cpp", "game/ui/GameTips_UI.h", nullptr},
                    JudgeCase{"game/roles/Role.cpp", "engine/base/Log.h", nullptr},
                    JudgeCase{"game/world/MyObject.cpp", "game/roles/Role.h", "game_world may not use game_roles"},
                    JudgeCase{"engine/templates/TemplateLibrary.cpp", "engine/app/Application.h", "engine_templates may not use engine_app"},
                    JudgeCase{"engine/core/Scene.cpp", "engine/render/Camera.h", "engine_core may not use engine_render"},
                    JudgeCase{"engine/ui/Canvas.cpp", "engine/physics/Physics.h", "engine_ui may not use engine_physics"},
                    JudgeCase{"engine/ui/Canvas.cpp", "game/base/Tips.h", "engine_ui may not use game_base"},
                    JudgeCase{"engine/sound/SoundService.cpp", "engine/core/Scene.h", "engine_sound may not use engine_core"},
                    JudgeCase{"engine/network/Socket.cpp", "engine/core/Scene.h", "engine_network has no row"},
                    JudgeCase{"app/main.cpp", "game/core/MyFrameLoop.h", nullptr},
                    // Arrows are not followed further: game_data stands on engine_resources, which
                    // stands on engine_base, and still may not include what engine_app offers.
                    JudgeCase{"game/data/GameData.cpp", "engine/app/Application.h", "the row 'game_data:'"},
                    JudgeCase{"game/world/Building_Well.cpp", "game/inventory/CommonFunction.h", nullptr},
                    JudgeCase{"companion/StoreCompanion.cpp", "game/core/MyGameManager.h", "companion may not use game_core"},
                    JudgeCase{"companion/StoreCompanion.cpp", "engine/platform/MessageChannel.h", nullptr},
                    JudgeCase{"app/bot/Fight.cpp", "game/roles/Role.h", "app_bot may not use game_roles"},
                    JudgeCase{"app/bot/Travel.cpp", "engine/input/InputFrame.h", nullptr},
                    JudgeCase{"app/autoplay/GameSight.cpp", "app/bot/Sight.h", nullptr},
                    JudgeCase{"app/bot/AutoplayBot.cpp", "app/autoplay/ScreenLook.h", "app_bot may not use app"}),
    [](const testing::TestParamInfo<JudgeCase>& example) {
      std::string name = std::string(example.param.File) + "_" + example.param.Included;
      // GoogleTest accepts only letters, digits and underscores in these names, so "app/main.cpp"
      // becomes "app_main_cpp". Names must also be unique, so the same pair of paths cannot be
      // listed twice.
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(LayerTable, ARowNamingAnUnknownUnitOrTwoRowsForOneUnitAreRefused) {
  // In turn: an arrow to a unit without a row, two rows for one unit, a line without a colon, and
  // an indented line before the first row.
  EXPECT_THROW(layering::LayerTable::Parse("a: b\n", "t.txt"), std::runtime_error);
  EXPECT_THROW(layering::LayerTable::Parse("a:\na:\n", "t.txt"), std::runtime_error);
  EXPECT_THROW(layering::LayerTable::Parse("a b\n", "t.txt"), std::runtime_error);
  EXPECT_THROW(layering::LayerTable::Parse("  b\nb:\n", "t.txt"), std::runtime_error);
}

TEST(LayerTable, ArrowsAreDirectAndAnIndentedLineGoesOnWithTheRowAbove) {
  // The words behind '#' test the cutting of comments as well: if they were kept, "and" would be
  // an arrow to a unit without a row and Parse would throw.
  const auto table = layering::LayerTable::Parse("a: b\n   c # and c\nb: c\nc:\n", "t.txt");
  EXPECT_TRUE(table.MayUse("a", "b"));
  EXPECT_TRUE(table.MayUse("a", "c"));
  EXPECT_TRUE(table.MayUse("b", "c"));
  EXPECT_FALSE(table.MayUse("c", "a"));
  const auto direct = layering::LayerTable::Parse("a: b\nb: c\nc:\n", "t.txt");
  EXPECT_FALSE(direct.MayUse("a", "c")) << "a stands on b, which stands on c; a itself names no c";
  ASSERT_TRUE(direct.Refusal("a", "c").has_value());
  EXPECT_EQ(*direct.Refusal("a", "c"), "a may not use c: the row 'a:' (t.txt:1) has no arrow to c");
}

TEST(LayerTable, ACircleAlongTheArrowsIsFound) {
  // The search starts at a, the first name in order, so the circle is told from a; d only leads
  // into it and stays out of the text.
  const auto table = layering::LayerTable::Parse("a: b\nb: c\nc: a\nd: a\n", "t.txt");
  ASSERT_TRUE(table.FindCircle().has_value());
  EXPECT_EQ(*table.FindCircle(), "a -> b -> c -> a");
  // Here d reaches c both directly and through a and b. Meeting a finished unit a second time is
  // not a circle.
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
  ASSERT_EQ(libraries[0].Links.size(), 2u);
  EXPECT_EQ(libraries[0].Links[0].Library, "game_data");
  EXPECT_EQ(libraries[0].Links[0].Line, 4);
  EXPECT_EQ(libraries[0].Links[1].Library, "fmt::fmt");
  EXPECT_EQ(libraries[0].Links[1].Line, 5);
}

TEST(LibraryScan, ReadsPlainTargetsAndTheirLinksAndLeavesImportedOnesOut) {
  // The call for tool_lib spans two lines, and each link carries the line it stands on, 4 and 5,
  // not the line where the call begins. The links of elsewhere, a target this text does not
  // define, add no library.
  const auto libraries = layering::ParseLibraries(
      "add_library(tool_lib STATIC A.cpp sub/B.cpp)\n"
      "add_library(Outside::lib IMPORTED)\n"
      "add_executable(tool main.cpp)\n"
      "target_link_libraries(tool_lib PUBLIC game_core\n  PRIVATE morrowhilldon_warnings)\n"
      "target_link_libraries(tool PRIVATE tool_lib)\n"
      "target_link_libraries(elsewhere PRIVATE game_core)\n",
      "tools");
  ASSERT_EQ(libraries.size(), 2u);
  EXPECT_EQ(libraries[0].Name, "tool_lib");
  EXPECT_FALSE(libraries[0].IsFolderLibrary);
  EXPECT_EQ(libraries[0].Sources, (std::vector<std::string>{"A.cpp", "sub/B.cpp"}));
  ASSERT_EQ(libraries[0].Links.size(), 2u);
  EXPECT_EQ(libraries[0].Links[0].Library, "game_core");
  EXPECT_EQ(libraries[0].Links[0].Line, 4);
  EXPECT_EQ(libraries[0].Links[1].Line, 5);
  EXPECT_EQ(libraries[1].Name, "tool");
  ASSERT_EQ(libraries[1].Links.size(), 1u);
  EXPECT_EQ(libraries[1].Links[0].Library, "tool_lib");
}

// The tree itself.
TEST(Layering, TheTableOfAllowedDependenciesHasNoCircle) {
  const auto circle = Table().FindCircle();
  EXPECT_FALSE(circle.has_value()) << *circle;
}

TEST(Layering, EveryIncludeAndLinkOfTheTreeFollowsAnArrowAndEveryArrowIsUsed) {
  // A scan that finds nothing has no include to refuse, so a wrong root could hide broken
  // includes. The count rules that out before the tree is judged.
  ASSERT_GT(layering::ScanIncludes(kRoot).size(), 100u) << "the include scan found almost nothing under " << kRoot;
  const auto faults = layering::CheckTree(kRoot, Table());
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Builds the graph from the includes themselves and uses the table only to name units, so a circle
// shows up here whatever the arrows allow.
TEST(Layering, NoTwoFoldersIncludeEachOtherInACircle) {
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& edge : layering::ScanIncludes(kRoot)) {
    const auto from = Table().UnitOf(edge.File);
    const auto to = Table().UnitOf(edge.Included);
    // Includes inside one unit are left out, because FindCircle would report a unit pointing at
    // itself as a circle.
    if (from && to && *from != *to) graph[*from].insert(*to);
  }
  const auto circle = layering::FindCircle(graph);
  EXPECT_FALSE(circle.has_value()) << *circle;
}

TEST(Layering, TheProgramsAndTheBenchmarksAreScannedToo) {
  std::set<std::string> unitsWithLinks;
  for (const auto& library : layering::ScanLibraries(kRoot)) {
    // UnitOf expects the path of a file: "tools" alone has too few parts and gives nothing, while
    // "tools/CMakeLists.txt" gives tools. A folder without a unit is filed under "?", which the
    // loop below does not ask for.
    if (!library.Links.empty()) unitsWithLinks.insert(Table().UnitOf(library.Folder + "/CMakeLists.txt").value_or("?"));
  }
  for (const char* unit : {"app", "tools", "companion", "bench", "engine_app", "game_core"}) {
    EXPECT_TRUE(unitsWithLinks.contains(unit)) << unit;
  }
}

// The check on a copy of the tree with one fault put in: the fault is found, and its message
// names the place to mend.
struct Breakage {
  const char* Name;
  const char* File;        // repository-relative
  const char* LineStart;   // the line to extend, or nullptr to add a last line
  const char* Text;        // added to that line, or the new last line
  const char* Expected;    // fragment of the fault; {line} stands for the changed line
};

// Holds one copy of the layered folders and the table for all cases, since copying the tree for
// each would be slow. The cases therefore depend on each other's clean-up.
class BrokenTreeCopy : public testing::TestWithParam<Breakage> {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    Copy = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("morrowhilldon-layering-" + std::to_string(::getpid())));
    // A run that was cut short may have left a folder under the same process id; its remains would
    // mix with the new copy.
    std::filesystem::remove_all(*Copy);
    std::filesystem::create_directories(*Copy);
    for (const auto& folder : layering::LayeredFolders()) {
      std::filesystem::copy(kRoot / folder, *Copy / folder, std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(*Copy / "tests/layering");
    std::filesystem::copy_file(kRoot / "tests/layering/Layers.txt", *Copy / "tests/layering/Layers.txt");
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*Copy);
    delete Copy;
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the next check reads it.
  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

  // Changes one line of the copy's file; returns its line number.
  static int Break(const Breakage& breakage) {
    std::istringstream lines(Read(*Copy / breakage.File));
    std::string text;
    int changed = 0;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      // Only the first matching line is changed. Lines count from 1, so 0 doubles as the mark for
      // "not found yet" and is what the caller gets when no line matches.
      if (breakage.LineStart != nullptr && changed == 0 && line.starts_with(breakage.LineStart)) {
        line += breakage.Text;
        changed = number;
      }
      text += line + '\n';
    }
    if (breakage.LineStart == nullptr) {
      text += std::string(breakage.Text) + '\n';
      changed = number + 1;
    }
    Write(*Copy / breakage.File, text);
    return changed;
  }

  // Reads the table from the copy each time, because one of the cases changes Layers.txt itself
  // and Table() would still hold the original.
  static std::vector<std::string> Check() {
    return layering::CheckTree(*Copy, layering::LayerTable::Load(*Copy / "tests/layering/Layers.txt"));
  }

  // Made in SetUpTestSuite and deleted in TearDownTestSuite; the other helpers may only be used
  // between the two.
  static inline std::filesystem::path* Copy = nullptr;
};

TEST_P(BrokenTreeCopy, TheOneFaultPutIntoACopyOfTheTreeIsFoundAndNamed) {
  const Breakage& breakage = GetParam();
  const std::string original = Read(*Copy / breakage.File);
  ASSERT_FALSE(original.empty()) << breakage.File;
  // The copy must pass before the change, or a fault left over from elsewhere could be taken for
  // the one put in.
  ASSERT_TRUE(Check().empty()) << "the untouched copy must pass:\n" << Joined(Check());

  const int line = Break(breakage);
  ASSERT_GT(line, 0) << "no line starting with " << breakage.LineStart << " in " << breakage.File;
  const auto faults = Check();
  // Restored before the result is looked at: the ASSERT below leaves the test at once, and the
  // fault would then stay in the copy for the next case.
  Write(*Copy / breakage.File, original);

  std::string expected = breakage.Expected;
  // The 6 is the length of "{line}". Every Expected text must hold that mark, since replace throws
  // when find comes back with npos.
  expected.replace(expected.find("{line}"), 6, std::to_string(line));
  // Exactly one fault is asked for, so a change that breaks two rules at once does not fit this
  // test.
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find(expected), std::string::npos) << faults[0] << "\n  expected: " << expected;
}

// An added include must name a file that exists in the tree, because the scan drops the others and
// no fault would appear. The two cases inside engine_ui break no arrow, as a unit may use itself;
// they test the further rules of CheckTree. In the last case the text goes on the end of the
// engine_sound row, so that row must not end in a comment, and engine_core must have a row or the
// table would not load.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTreeCopy,
    testing::Values(
        Breakage{"IncludeAgainstTheLayers", "game/data/GameData.cpp", nullptr, "#include \"game/ui/GameTips_UI.h\"",
                 "game/data/GameData.cpp:{line}: includes game/ui/GameTips_UI.h, but game_data may not use game_ui: the row 'game_data:'"},
        Breakage{"IncludeOfTheGameInTheCompanion", "companion/StoreCompanion.cpp", nullptr, "#include \"game/base/Tips.h\"",
                 "companion/StoreCompanion.cpp:{line}: includes game/base/Tips.h, but companion may not use game_base"},
        Breakage{"LinkAgainstTheLayers", "game/data/CMakeLists.txt", nullptr, "target_link_libraries(game_data PUBLIC game_ui)",
                 "game/data/CMakeLists.txt:{line}: game_data links game_ui, but game_data may not use game_ui"},
        Breakage{"LinkOfTheGameInTheTools", "tools/CMakeLists.txt", nullptr, "target_link_libraries(morrowhilldon-tools PRIVATE game_platform)",
                 "tools/CMakeLists.txt:{line}: morrowhilldon-tools links game_platform, but tools may not use game_platform"},
        Breakage{"BaseClassIncludesItsSubclass", "engine/ui/LayoutGroup.cpp", nullptr, "#include \"engine/ui/GridLayoutGroup.h\"",
                 "engine/ui/LayoutGroup.cpp:{line}: includes engine/ui/GridLayoutGroup.h, which defines GridLayoutGroup, a class derived from LayoutGroup"},
        Breakage{"LayoutOwnerNamesAnArranger", "engine/ui/RectTransform.cpp", nullptr, "#include \"engine/ui/ScrollRect.h\"",
                 "engine/ui/RectTransform.cpp:{line}: includes engine/ui/ScrollRect.h, which defines the arranger ScrollRect"},
        Breakage{"IncludeOfTheGameInTheBot", "app/bot/Fight.cpp", nullptr, "#include \"game/base/GameView.h\"",
                 "app/bot/Fight.cpp:{line}: includes game/base/GameView.h, but app_bot may not use game_base"},
        Breakage{"LinkOfTheGameInTheBot", "app/CMakeLists.txt", nullptr, "target_link_libraries(morrowhilldon_bot PRIVATE game_core)",
                 "app/CMakeLists.txt:{line}: morrowhilldon_bot links game_core, but app_bot may not use game_core"},
        Breakage{"ArrowNoFileUses", "tests/layering/Layers.txt", "engine_sound:", " engine_core",
                 "Layers.txt:{line}: the row 'engine_sound:' lists engine_core, but no include or link of engine_sound uses it"}),
    [](const testing::TestParamInfo<Breakage>& breakage) { return std::string(breakage.param.Name); });

}  // namespace
