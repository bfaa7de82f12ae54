/*
 * Checks how glyph bitmaps are packed into shared pages and found again by key. Insert copies a
 * bitmap into a free slot; when there is none, the page grows up to its largest size, then a new
 * page opens, and once all pages are in use the least recently used one is emptied. Find looks a
 * glyph up and also counts as use of its page, which BeginFrame separates into frames.
 */
#include "engine/render/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::render {
namespace {

std::vector<std::uint8_t> Filled(int width, int height, std::uint8_t value) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, value);
}

// The rows are tightly packed, so the size also serves as the row length. Each glyph number gives
// a key of its own at pixel size 16.
AtlasSlot InsertGlyph(GlyphAtlas& atlas, std::uint32_t glyph, int size, std::uint8_t value = 200) {
  const auto pixels = Filled(size, size, value);
  return atlas.Insert(GlyphKey{0, glyph, 16}, size, size, pixels.data(), size);
}

bool Overlap(const AtlasSlot& a, const AtlasSlot& b) {
  // Strict comparisons, so slots that merely share an edge do not overlap.
  return a.Page == b.Page && a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

TEST(GlyphAtlasTest, CopiesTheBitmapIntoItsSlotAndFindsItAgain) {
  // The limits are the starting page size, the largest page size, the number of pages and the
  // padding.
  GlyphAtlas atlas(GlyphAtlas::Limits{64, 64, 1, 1});
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  const AtlasSlot slot = atlas.Insert(GlyphKey{0, 'A', 16}, 3, 2, pixels.data(), 3);
  const auto& page = atlas.PagePixels(slot.Page);
  EXPECT_EQ(page[static_cast<std::size_t>(slot.Y) * 64 + slot.X], 1);
  // The last pixel of the bitmap, one row down and two columns across; it would be wrong if rows
  // were copied with the wrong length.
  EXPECT_EQ(page[static_cast<std::size_t>(slot.Y + 1) * 64 + slot.X + 2], 6);
  ASSERT_TRUE(atlas.Find(GlyphKey{0, 'A', 16}).has_value());
  EXPECT_FALSE(atlas.Find(GlyphKey{0, 'A', 17}).has_value()) << "another pixel size is another glyph";
  EXPECT_TRUE(atlas.TakeDirty(0));
  EXPECT_FALSE(atlas.TakeDirty(0)) << "the dirty flag is taken once";
}

TEST(GlyphAtlasTest, SlotsNeverOverlapAndKeepTheirPadding) {
  GlyphAtlas atlas(GlyphAtlas::Limits{128, 128, 1, 1});
  std::vector<AtlasSlot> slots;
  for (std::uint32_t glyph = 0; glyph < 40; ++glyph) slots.push_back(InsertGlyph(atlas, glyph, 8 + static_cast<int>(glyph % 5)));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    for (std::size_t k = i + 1; k < slots.size(); ++k) {
      // Widened by one pixel on every side, hence 2 more in width and height, so a neighbour
      // inside the padding counts as an overlap.
      AtlasSlot padded = slots[k];
      padded.X -= 1;
      padded.Y -= 1;
      padded.Width += 2;
      padded.Height += 2;
      EXPECT_FALSE(Overlap(slots[i], padded)) << "slots " << i << " and " << k;
    }
  }
}

TEST(GlyphAtlasTest, AFullPageGrowsAndEarlierSlotsKeepTheirPixels) {
  GlyphAtlas atlas(GlyphAtlas::Limits{32, 128, 1, 1});
  const AtlasSlot first = InsertGlyph(atlas, 1, 14, 77);
  // At 14 pixels plus padding, only two glyphs fit side by side on 32 pixels, so 29 of them force
  // the page to grow.
  for (std::uint32_t glyph = 2; glyph < 30; ++glyph) InsertGlyph(atlas, glyph, 14);
  EXPECT_EQ(atlas.PageCount(), 1);
  EXPECT_GT(atlas.PageSize(0), 32);
  ASSERT_TRUE(atlas.Find(GlyphKey{0, 1, 16}).has_value());
  // Growing changes the length of a row, so the index uses the present page size, while the slot's
  // X and Y stay as first given.
  EXPECT_EQ(atlas.PagePixels(0)[static_cast<std::size_t>(first.Y) * atlas.PageSize(0) + first.X], 77);
}

TEST(GlyphAtlasTest, APageAtItsLargestSizeOpensANewPage) {
  GlyphAtlas atlas(GlyphAtlas::Limits{32, 32, 3, 0});
  // Without padding, 32 / 16 gives two glyphs each way.
  for (std::uint32_t glyph = 0; glyph < 5; ++glyph) InsertGlyph(atlas, glyph, 16);  // four fit on a page
  EXPECT_EQ(atlas.PageCount(), 2);
  EXPECT_EQ(atlas.Find(GlyphKey{0, 4, 16})->Page, 1);
  EXPECT_EQ(atlas.Evictions(), 0u);
}

TEST(GlyphAtlasTest, WhenEveryPageIsFullTheLeastRecentlyUsedPageIsEmptied) {
  GlyphAtlas atlas(GlyphAtlas::Limits{32, 32, 2, 0});
  for (std::uint32_t glyph = 0; glyph < 8; ++glyph) InsertGlyph(atlas, glyph, 16);  // pages 0 and 1 full
  // Starts a new frame, so the Find below marks page 0 as used later than page 1.
  atlas.BeginFrame();
  ASSERT_TRUE(atlas.Find(GlyphKey{0, 0, 16}).has_value());  // page 0 used now, page 1 not
  InsertGlyph(atlas, 100, 16);
  EXPECT_EQ(atlas.Evictions(), 1u);
  EXPECT_EQ(atlas.Find(GlyphKey{0, 100, 16})->Page, 1);
  EXPECT_TRUE(atlas.Find(GlyphKey{0, 0, 16}).has_value()) << "the recently used page stays";
  EXPECT_FALSE(atlas.Find(GlyphKey{0, 5, 16}).has_value()) << "glyphs of the emptied page are gone";
  // The four glyphs of page 0 and the new one.
  EXPECT_EQ(atlas.GlyphCount(), 5u);
}

TEST(GlyphAtlasTest, BlankGlyphsTakeNoSpace) {
  GlyphAtlas atlas(GlyphAtlas::Limits{32, 32, 1, 1});
  // With no width or height there is nothing to read, so a null bitmap is accepted, and the glyph
  // is still remembered.
  const AtlasSlot space = atlas.Insert(GlyphKey{0, ' ', 16}, 0, 0, nullptr, 0);
  EXPECT_EQ(space.Width, 0);
  EXPECT_DOUBLE_EQ(atlas.FillRatio(), 0.0);
  EXPECT_TRUE(atlas.Find(GlyphKey{0, ' ', 16}).has_value());
}

TEST(GlyphAtlasTest, ABitmapLargerThanAPageIsRefused) {
  GlyphAtlas atlas(GlyphAtlas::Limits{32, 64, 2, 1});
  // As large as the largest page, so with the padding it cannot fit even on an empty one.
  const auto pixels = Filled(64, 64, 1);
  EXPECT_THROW(atlas.Insert(GlyphKey{0, 1, 300}, 64, 64, pixels.data(), 64), std::invalid_argument);
  EXPECT_EQ(atlas.GlyphCount(), 0u);
}

}  // namespace
}  // namespace engine::render
