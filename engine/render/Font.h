#pragma once
// One FreeType face: character lookup, advances and coverage bitmaps at any pixel size. A
// character the face lacks is drawn as a hollow box, so missing glyphs show and never fail.
// Owned by the renderer's text drawing (one per run); main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::render {

struct FontFile;

struct GlyphBitmap {
  std::uint32_t GlyphIndex = 0;  // 0: the face has no such character (the box was drawn)
  int Width = 0;
  int Height = 0;
  int BearingX = 0;  // from the pen position to the bitmap's left edge
  int BearingY = 0;  // from the baseline up to the bitmap's top row
  float Advance = 0.0f;
  std::vector<std::uint8_t> Pixels;  // Width × Height coverage, top row first
};

struct LineMetrics {
  float Ascender = 0.0f;
  float Descender = 0.0f;  // negative: below the baseline
  float LineHeight = 0.0f;
};

class Font {
 public:
  // Throws std::runtime_error naming the file when FreeType cannot open it.
  explicit Font(const FontFile& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  std::uint32_t GlyphIndex(char32_t character) const;
  bool HasGlyph(char32_t character) const { return GlyphIndex(character) != 0; }
  float Advance(char32_t character, int pixelSize);
  LineMetrics Metrics(int pixelSize);
  GlyphBitmap Render(char32_t character, int pixelSize);
  // Families name their Chinese face; handy in the log.
  std::string FamilyName() const;

 private:
  struct Library;
  void SelectSize(int pixelSize);
  static GlyphBitmap MissingBox(int pixelSize);

  std::unique_ptr<Library> _library;
  int _selectedSize = 0;
  // Advances are asked for every character of every layout; FreeType loads are not cheap.
  std::unordered_map<std::uint64_t, float> _advances;
};

}  // namespace engine::render
