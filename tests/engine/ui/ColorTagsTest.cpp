/*
 * Checks how colour tags in a text become runs of one colour each, how Strip drops the tags, and
 * which colour spellings ParseColor accepts. Text before the first tag takes the base colour
 * passed to Split.
 */
#include "engine/ui/ColorTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui {
namespace {

constexpr Color Base{0.2f, 0.2f, 0.2f, 1.0f};
constexpr Color White{1, 1, 1, 1};
constexpr Color Red{1, 0, 0, 1};
// Dereferenced unchecked before the tests run, so "yellow" has to be a name that ParseColor knows.
const Color Yellow = *ColorTags::ParseColor("yellow");

struct SplitCase {
  const char* Name;
  const char* Text;
  std::vector<ColorRun> Runs;
};

class ColorTagsSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ColorTagsSplit, TextIsCutIntoRunsOfOneColour) {
  std::vector<ColorRun> runs;
  ColorTags::Split(GetParam().Text, Base, runs);
  EXPECT_EQ(runs, GetParam().Runs);
}

// Tags that cannot be applied stay in the text as written. In HexColour the last pair is alpha:
// hex 80 is 128, giving 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTagsSplit,
    testing::Values(
        SplitCase{"Plain", "no tags", {{"no tags", Base}}},
        // The log panel's lines: quoted colour names, tags never closed.
        SplitCase{"LogLines", "<color=\"white\">map built\n<color=\"yellow\">slow\n", {{"map built\n", White}, {"slow\n", Yellow}}},
        SplitCase{"ClosedTagReturnsToTheOuterColour", "a<color=red>b</color>c", {{"a", Base}, {"b", Red}, {"c", Base}}},
        SplitCase{"HexColour", "<color=#FF000080>half", {{"half", Color(1, 0, 0, 128.0f / 255.0f)}}},
        SplitCase{"UnknownColourIsText", "<color=\"teal\">x", {{"<color=\"teal\">x", Base}}},
        SplitCase{"StrayCloseIsText", "x</color>", {{"x</color>", Base}}},
        SplitCase{"UnfinishedTagIsText", "1 < 2 <color=red", {{"1 < 2 <color=red", Base}}},
        SplitCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& testCase) { return testCase.param.Name; });

TEST(ColorTags, StripLeavesOnlyTheText) {
  EXPECT_EQ(ColorTags::Strip("<color=\"red\">no map\n<color=#00FF00>ok</color>!"), "no map\nok!");
}

TEST(ColorTags, MalformedHexIsNoColour) {
  EXPECT_FALSE(ColorTags::ParseColor("#12345G"));
  EXPECT_FALSE(ColorTags::ParseColor("#1234"));
  // Six digits leave alpha out, and it then defaults to 1.
  EXPECT_EQ(ColorTags::ParseColor("#00FF00"), Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace engine::ui
