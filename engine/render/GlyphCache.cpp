/*
 * Turns a character and pixel size into a textured quad, rendering the glyph into the atlas when
 * it is not found there. The atlas slot gives its place on a page, and the bearing kept beside it
 * gives its place relative to the pen. Glyph only creates texture names; storage and pixels arrive
 * in UploadChangedPages, which therefore has to run after the Glyph calls and before the draws
 * that use their quads.
 */
#include "engine/render/GlyphCache.h"

#include "engine/render/FontLocator.h"

#include <vector>

namespace engine::render {
namespace {

// Packs the character above the low 16 bits of the size: 'A' (65) at 24 pixels gives 65 * 65536 +
// 24 = 4259864. Sizes have to stay within 0 to 65535 to keep their keys apart.
std::uint64_t BearingKey(char32_t character, int pixelSize) {
  return (static_cast<std::uint64_t>(character) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
}

}  // namespace

GlyphCache::GlyphCache(const FontFile& file) : _font(file) {}

GlyphCache::~GlyphCache() {
  if (!_textures.empty()) glDeleteTextures(static_cast<GLsizei>(_textures.size()), _textures.data());
}

GlyphCache::Quad GlyphCache::Glyph(char32_t character, int pixelSize) {
  const GlyphKey key{0, static_cast<std::uint32_t>(character), static_cast<std::uint32_t>(pixelSize)};
  std::optional<AtlasSlot> slot = _atlas.Find(key);
  Bearing bearing;
  if (slot) {
    bearing = _bearings[BearingKey(character, pixelSize)];
  } else {
    const GlyphBitmap bitmap = _font.Render(character, pixelSize);
    slot = _atlas.Insert(key, bitmap.Width, bitmap.Height, bitmap.Pixels.data(), bitmap.Width);
    bearing = Bearing{bitmap.BearingX, bitmap.BearingY};
    // Stored along with the atlas entry, since a later hit reads the bearing from here without
    // rendering the glyph.
    _bearings[BearingKey(character, pixelSize)] = bearing;
  }
  Quad quad;
  // A glyph without pixels, such as a space, leaves as the default quad: Blank, with no texture
  // made for its page.
  if (slot->Width == 0 || slot->Height == 0) return quad;
  while (static_cast<int>(_textures.size()) <= slot->Page) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    _textures.push_back(texture);
    // Size 0 marks a name that has no storage yet, so its first upload allocates.
    _textureSizes.push_back(0);
  }
  quad.Blank = false;
  quad.Texture = _textures[static_cast<std::size_t>(slot->Page)];
  // With a bearing Y of 18 and a height of 20 the quad runs from -2 to 18, so two pixel rows hang
  // below the baseline.
  quad.Min = Vector2(static_cast<float>(bearing.X), static_cast<float>(bearing.Y - slot->Height));
  quad.Max = Vector2(static_cast<float>(bearing.X + slot->Width), static_cast<float>(bearing.Y));
  // Atlas rows run top to bottom and are uploaded as is, so v grows downwards on the page.
  // Page pixels, which stay put when the page grows (the shader divides by its size).
  quad.UvMin = Vector2(static_cast<float>(slot->X), static_cast<float>(slot->Y + slot->Height));
  quad.UvMax = Vector2(static_cast<float>(slot->X + slot->Width), static_cast<float>(slot->Y));
  return quad;
}

#ifdef __EMSCRIPTEN__
namespace {

// WebGL 2 has no texture swizzle: a page goes up as white RGBA with its coverage as alpha,
// which reads as (1, 1, 1, coverage) just as the swizzled one-channel page does elsewhere.
const std::vector<unsigned char>& AsWhiteRgba(const std::vector<unsigned char>& coverage) {
  // Kept between calls to reuse its memory; the next call overwrites what the returned reference
  // shows.
  static std::vector<unsigned char> rgba;
  rgba.resize(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    rgba[i * 4 + 0] = 255;
    rgba[i * 4 + 1] = 255;
    rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = coverage[i];
  }
  return rgba;
}

}  // namespace
#endif

void GlyphCache::UploadChangedPages() {
  // Pages past the texture list have no GL name yet, so the loop ends before their dirty state is
  // taken.
  for (int page = 0; page < _atlas.PageCount() && page < static_cast<int>(_textures.size()); ++page) {
    if (!_atlas.TakeDirty(page)) continue;
    const int size = _atlas.PageSize(page);
    glBindTexture(GL_TEXTURE_2D, _textures[static_cast<std::size_t>(page)]);
    // Rows are tightly packed; at GL's default alignment of 4, one-byte texels in a row whose
    // length is not a multiple of 4 would be read with padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    const bool resized = _textureSizes[static_cast<std::size_t>(page)] != size;
    if (resized) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      _textureSizes[static_cast<std::size_t>(page)] = size;
    }
    const std::vector<unsigned char>& rgba = AsWhiteRgba(_atlas.PagePixels(page));
    if (resized) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    continue;
#endif
    if (_textureSizes[static_cast<std::size_t>(page)] != size) {
      // The default minifying filter expects mipmaps, and without them the texture would be
      // incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // Read as (1, 1, 1, coverage); one channel at a time, as OpenGL ES 3.0 has it.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, _atlas.PagePixels(page).data());
      _textureSizes[static_cast<std::size_t>(page)] = size;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RED, GL_UNSIGNED_BYTE, _atlas.PagePixels(page).data());
    }
  }
}

}  // namespace engine::render
