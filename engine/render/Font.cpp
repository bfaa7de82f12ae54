/*
 * Turns characters into advances and 8-bit coverage bitmaps through one FreeType face. Measuring
 * and rendering both map the character to a glyph index first: index 0 leads to MissingBox, any
 * other index selects the pixel size and loads the glyph. The selected size and the last loaded
 * glyph are state held on the face, so a load has to follow the SelectSize for its own size.
 * Advances are cached per character and size, while bitmaps are built anew on each Render.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/FontLocator.h"

namespace engine::render {

struct Font::Library {
  FT_Library Handle = nullptr;
  FT_Face Face = nullptr;
};

Font::Font(const FontFile& file) : _library(std::make_unique<Library>()) {
  if (FT_Init_FreeType(&_library->Handle) != 0) throw std::runtime_error("FreeType could not start");
  if (FT_New_Face(_library->Handle, file.Path.c_str(), file.FaceIndex, &_library->Face) != 0) {
    // The destructor does not run when a constructor throws, so the library is released by hand
    // here.
    FT_Done_FreeType(_library->Handle);
    throw std::runtime_error("cannot open font " + file.Path.string());
  }
  FT_Select_Charmap(_library->Face, FT_ENCODING_UNICODE);
}

// The face goes first because FT_Done_FreeType also destroys the faces that still belong to the
// library.
Font::~Font() {
  FT_Done_Face(_library->Face);
  FT_Done_FreeType(_library->Handle);
}

std::string Font::FamilyName() const {
  return _library->Face->family_name != nullptr ? _library->Face->family_name : "unknown";
}

std::uint32_t Font::GlyphIndex(char32_t character) const { return FT_Get_Char_Index(_library->Face, character); }

void Font::SelectSize(int pixelSize) {
  if (pixelSize == _selectedSize) return;
  // A width of 0 tells FreeType to use the height for both directions.
  FT_Set_Pixel_Sizes(_library->Face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1)));
  _selectedSize = pixelSize;
}

float Font::Advance(char32_t character, int pixelSize) {
  // The character sits above 16 bits of pixel size, so U+4E2D at 32 px gives 0x4E2D0020.
  const std::uint64_t key = (static_cast<std::uint64_t>(character) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
  if (const auto found = _advances.find(key); found != _advances.end()) return found->second;
  float advance = 0.0f;
  const std::uint32_t index = GlyphIndex(character);
  if (index == 0) {
    // Layout uses the same box that Render draws, so a missing character takes exactly the room of
    // its box.
    advance = MissingBox(pixelSize).Advance;
  } else {
    SelectSize(pixelSize);
    // FreeType reports advances in 1/64 pixel: 832 becomes 13.0.
    if (FT_Load_Glyph(_library->Face, index, FT_LOAD_DEFAULT) == 0) advance = static_cast<float>(_library->Face->glyph->advance.x) / 64.0f;
  }
  _advances.emplace(key, advance);
  return advance;
}

LineMetrics Font::Metrics(int pixelSize) {
  SelectSize(pixelSize);
  const FT_Size_Metrics& metrics = _library->Face->size->metrics;
  return LineMetrics{static_cast<float>(metrics.ascender) / 64.0f, static_cast<float>(metrics.descender) / 64.0f,
                     static_cast<float>(metrics.height) / 64.0f};
}

GlyphBitmap Font::Render(char32_t character, int pixelSize) {
  const std::uint32_t index = GlyphIndex(character);
  if (index == 0) return MissingBox(pixelSize);
  SelectSize(pixelSize);
  GlyphBitmap bitmap;
  bitmap.GlyphIndex = index;
  if (FT_Load_Glyph(_library->Face, index, FT_LOAD_RENDER) != 0) return MissingBox(pixelSize);
  // The slot belongs to the face and the next load overwrites it, hence the copy into the bitmap's
  // own pixels.
  const FT_GlyphSlot slot = _library->Face->glyph;
  bitmap.Width = static_cast<int>(slot->bitmap.width);
  bitmap.Height = static_cast<int>(slot->bitmap.rows);
  bitmap.BearingX = slot->bitmap_left;
  bitmap.BearingY = slot->bitmap_top;
  bitmap.Advance = static_cast<float>(slot->advance.x) / 64.0f;
  bitmap.Pixels.resize(static_cast<std::size_t>(bitmap.Width) * bitmap.Height);
  for (int row = 0; row < bitmap.Height; ++row) {
    // Rows in FreeType's buffer are pitch bytes apart, which can differ from the width; the copy
    // packs them tightly.
    const unsigned char* source = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
    std::copy(source, source + bitmap.Width, bitmap.Pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.Width);
  }
  return bitmap;
}

// Scales the box with the size: 32 px gives 16 × 22 pixels, a bearing of 3, an advance of 16 + 2 *
// 3 = 22 and a 2 px outline. The minimums keep it hollow at tiny sizes: 4 px still gives a 3 × 3
// ring around one empty pixel.
GlyphBitmap Font::MissingBox(int pixelSize) {
  GlyphBitmap box;
  const int size = std::max(pixelSize, 4);
  box.Width = std::max(size / 2, 3);
  box.Height = std::max(size * 7 / 10, 3);
  box.BearingX = std::max(size / 10, 1);
  box.BearingY = box.Height;
  box.Advance = static_cast<float>(box.Width + 2 * box.BearingX);
  const int line = std::max(size / 16, 1);
  box.Pixels.assign(static_cast<std::size_t>(box.Width) * box.Height, 0);
  for (int y = 0; y < box.Height; ++y) {
    for (int x = 0; x < box.Width; ++x) {
      const bool edge = x < line || y < line || x >= box.Width - line || y >= box.Height - line;
      if (edge) box.Pixels[static_cast<std::size_t>(y) * box.Width + x] = 255;
    }
  }
  return box;
}

}  // namespace engine::render
