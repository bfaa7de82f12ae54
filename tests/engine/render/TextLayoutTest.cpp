/*
 * Checks glyph drawing and line layout with a real Chinese font, on the CPU alone. The font is
 * loaded once per suite and shared by its tests, which ask it for single glyphs or hand it to a
 * TextLayout together with a box, a pixel size and an alignment. Expected positions are worked out
 * from the extent the layout itself reports, so they do not depend on the font's exact widths.
 */
#include "engine/render/TextLayout.h"

#include <ostream>
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/FontLocator.h"

namespace engine::render {
namespace {

// The game's own Chinese font, as a run finds it.
class TextLayoutTest : public testing::Test {
 protected:
  // The alignment suite inherits these functions and fills the same pointer again. Suites run one
  // after another, so each resets only its own font.
  static void SetUpTestSuite() { _font = std::make_unique<Font>(FontLocator::FindChinese()); }
  static void TearDownTestSuite() { _font.reset(); }
  static std::unique_ptr<Font> _font;
};
std::unique_ptr<Font> TextLayoutTest::_font;

TEST_F(TextLayoutTest, TheFoundFontDrawsSimplifiedChinese) {
  EXPECT_TRUE(_font->HasGlyph(U'英'));
  const GlyphBitmap glyph = _font->Render(U'英', 32);
  EXPECT_GT(glyph.Width, 10);
  EXPECT_GT(glyph.Height, 10);
}

TEST_F(TextLayoutTest, AMissingCharacterIsDrawnAsAHollowBox) {
  const char32_t privateUse = 0xE123;
  // The box is drawn only for a character the font lacks, so the test first makes sure that this
  // one is missing.
  ASSERT_FALSE(_font->HasGlyph(privateUse));
  const GlyphBitmap box = _font->Render(privateUse, 20);
  ASSERT_GT(box.Width, 2);
  ASSERT_GT(box.Height, 2);
  EXPECT_EQ(box.GlyphIndex, 0u);
  EXPECT_EQ(box.Pixels.front(), 255) << "the outline is drawn";
  // The pixels lie row by row. Sizes above 2 were required first because a smaller box has no
  // inside: at 3 by 3 the centre is index 1 * 3 + 1 = 4.
  EXPECT_EQ(box.Pixels[static_cast<std::size_t>(box.Height / 2) * box.Width + box.Width / 2], 0) << "the box is hollow";
  // A missing character still moves the pen, or the next one would be drawn over it.
  EXPECT_GT(_font->Advance(privateUse, 20), 0.0f);
}

struct AlignmentCase {
  ui::TextAlignment Alignment;
  float ExpectedLeft;  // of the one line, in a 200-pixel box, as a share of the free space
  int Row;             // 0 upper, 1 middle, 2 lower
};

void PrintTo(const AlignmentCase& c, std::ostream* out) { *out << "alignment " << static_cast<int>(c.Alignment) << ", row " << c.Row; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TextAlignmentTest : public TextLayoutTest, public testing::WithParamInterface<AlignmentCase> {};

TEST_P(TextAlignmentTest, PlacesTheLineInsideTheBox) {
  TextLayout layout;
  TextLayout::Settings settings;
  settings.PixelSize = 20;
  settings.Box = Vector2(200.0f, 100.0f);
  settings.Alignment = GetParam().Alignment;
  layout.Build(*_font, "Hero", settings);
  ASSERT_EQ(layout.LineCount, 1u);
  const float free = 200.0f - layout.Extent.x;
  EXPECT_NEAR(layout.Glyphs.front().X, free * GetParam().ExpectedLeft, 1.0f);
  const float lineTop = layout.Glyphs.front().Baseline + _font->Metrics(20).Ascender;
  // y is 0 at the top of the box and falls downward. For an extent 24 high, 76 are free, so the
  // line's top belongs at 0, -38 or -76.
  const float expectedTop = -(100.0f - layout.Extent.y) * 0.5f * static_cast<float>(GetParam().Row);
  EXPECT_NEAR(lineTop, expectedTop, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(All, TextAlignmentTest,
                         testing::Values(AlignmentCase{ui::TextAlignment::UpperLeft, 0.0f, 0},
                                         AlignmentCase{ui::TextAlignment::MiddleCenter, 0.5f, 1},
                                         AlignmentCase{ui::TextAlignment::LowerRight, 1.0f, 2}));

TEST_F(TextLayoutTest, WrapsChineseInsideTheBoxWidthAndDropsTheTags) {
  TextLayout layout;
  TextLayout::Settings settings;
  settings.PixelSize = 20;
  settings.Box = Vector2(90.0f, 0.0f);
  layout.Build(*_font, "<color=\"red\">英雄手持剑与盾，往返", settings);
  EXPECT_GE(layout.LineCount, 2u);
  EXPECT_LE(layout.Extent.x, 90.0f);
  // Ten characters, the full-width comma included; the tag leaves no glyphs of its own, only its
  // colour on those after it.
  EXPECT_EQ(layout.Glyphs.size(), 10u);
  EXPECT_EQ(layout.Glyphs.front().Tint, Color(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace engine::render
