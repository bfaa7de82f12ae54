/*
 * Checks where text breaks into lines, and how rich text is decoded and coloured, without needing
 * a font. Each case is decoded to code points, every code point gets an advance of 1, and the
 * returned spans are encoded back to UTF-8 for comparison with the expected lines. Widths
 * therefore equal character counts, so a limit of 3 reads as three characters per line.
 */
#include "engine/render/LineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RichText.h"

namespace engine::render {
namespace {

struct BreakCase {
  const char* Name;
  const char* Text;
  float MaxWidth;  // every character is 1 wide
  std::vector<std::string> Lines;
};

// Encodes the half-open range [begin, end) in one to three bytes per code point, which covers
// values up to 0xFFFF. For 英, 0x82F1, the three parts are 8, 0x0B and 0x31, giving E8 8B B1.
std::string Encode(const std::vector<char32_t>& text, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class LineBreakerTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakerTest, BreaksWhereTheWritingSystemAllows) {
  const BreakCase& c = GetParam();
  const std::vector<char32_t> text = RichText::DecodeUtf8(c.Text);
  const std::vector<float> advances(text.size(), 1.0f);
  std::vector<std::string> lines;
  for (const LineSpan& line : LineBreaker::Break(text, advances, c.MaxWidth)) {
    lines.push_back(Encode(text, line.Begin, line.End));
    // Spaces dropped at a cut must not count: the first line of "ab   cd" is 2 wide, not 5.
    EXPECT_FLOAT_EQ(line.Width, static_cast<float>(line.End - line.Begin));
  }
  EXPECT_EQ(lines, c.Lines);
}

// A MaxWidth of 0 turns wrapping off, but a newline still breaks. In the closing punctuation case
// 英雄手 already fills the 3 columns, and since ， may not start a line, 手 moves down with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakerTest,
    testing::Values(
        BreakCase{"LatinAtSpaces", "the hero rests", 9.0f, {"the hero", "rests"}},
        BreakCase{"SpacesAtTheCutAreDropped", "ab   cd", 3.0f, {"ab", "cd"}},
        BreakCase{"LongWordBreaksWhereItMust", "abcdefgh", 3.0f, {"abc", "def", "gh"}},
        BreakCase{"LongWordAfterABreak", "a bcdefgh", 3.0f, {"a", "bcd", "efg", "h"}},
        BreakCase{"ChineseBetweenAnyTwoCharacters", "英雄手持剑与盾", 3.0f, {"英雄手", "持剑与", "盾"}},
        BreakCase{"ClosingPunctuationStaysOnItsLine", "英雄手，持剑", 3.0f, {"英雄", "手，持", "剑"}},
        BreakCase{"OpeningPunctuationMovesWithTheNextCharacter", "英雄（剑", 3.0f, {"英雄", "（剑"}},
        BreakCase{"LatinWordNextToChinese", "买sword剑", 5.0f, {"买", "sword", "剑"}},
        BreakCase{"NewlineAlwaysBreaks", "ab\ncd", 0.0f, {"ab", "cd"}},
        BreakCase{"NoLimitMeansOneLine", "the hero rests", 0.0f, {"the hero rests"}},
        BreakCase{"EmptyTextIsOneEmptyLine", "", 5.0f, {""}},
        BreakCase{"TrailingNewlineGivesAnEmptyLine", "ab\n", 5.0f, {"ab", ""}}),
    [](const testing::TestParamInfo<BreakCase>& param) { return std::string(param.param.Name); });

TEST(RichTextTest, ColourTagsColourTheCharactersAfterThem) {
  const RichText text = RichText::Parse("a<color=\"yellow\">警b</color>c", Color(1.0f, 1.0f, 1.0f, 0.5f));
  ASSERT_EQ(text.Characters, (std::vector<char32_t>{U'a', U'警', U'b', U'c'}));
  EXPECT_EQ(text.Colors[0], Color(1.0f, 1.0f, 1.0f, 0.5f));
  // Colors runs parallel to Characters and tags take no entry, so index 1 is 警, the first
  // character after the opening tag.
  EXPECT_FLOAT_EQ(text.Colors[1].b, 0.016f);
  EXPECT_FLOAT_EQ(text.Colors[1].a, 0.5f) << "a tagged colour fades with its label";
  EXPECT_EQ(text.Colors[3], Color(1.0f, 1.0f, 1.0f, 0.5f));
}

TEST(RichTextTest, MalformedUtf8BecomesReplacementCharacters) {
  // The literal is split because \x8B followed directly by b would read as one longer hex escape.
  // Each bad byte yields its own 0xFFFD: two for the cut-off E8 8B, two for the overlong C0 AF,
  // and four for F4 90 80 80, which lies above 0x10FFFF.
  const std::vector<char32_t> decoded = RichText::DecodeUtf8("a\xE8\x8B" "b\xC0\xAF\xF4\x90\x80\x80");
  EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0xFFFD, 0xFFFD, U'b', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace engine::render
