#pragma once
// Turns labels into glyph quads: keeps each label's layout until its text, size, box or
// colour changes, then emits the glyphs through the glyph cache into a QuadBatch. Shared by the
// UI pass (Text) and the world labels (TextMesh); owned by the GlRenderer.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextLayout.h"

namespace engine::render {

class TextDrawer {
 public:
  explicit TextDrawer(GlyphCache& glyphs) : _glyphs(glyphs) {}

  // The layout of a label, rebuilt only when one of its inputs changed. `owner` identifies
  // the label between frames; the inputs themselves decide whether the cache is still right.
  const TextLayout& LayoutFor(const void* owner, const std::string& text, const TextLayout::Settings& settings);
  // Emits a laid-out label: `place` maps layout pixels (from the box's top-left, +y up) to the
  // batch's space; `alpha` fades it.
  template <class Place>
  void Emit(const TextLayout& layout, QuadBatch& batch, float alpha, Place place);
  // Ends a frame; forgets labels not asked for in the last KeepUnusedFrames frames (destroyed
  // or long hidden ones). A label hidden for a while, as a pooled damage number is between
  // hits, keeps its layout's storage, so showing it again allocates nothing.
  void EndFrame();

  // About a minute at 60 frames a second.
  static constexpr std::uint64_t KeepUnusedFrames = 3600;

 private:
  struct Entry {
    std::string Text;
    TextLayout::Settings Settings;
    TextLayout Layout;
    std::uint64_t LastUsedFrame = 0;
  };

  GlyphCache& _glyphs;
  std::uint64_t _frame = 0;
  std::unordered_map<const void*, Entry> _entries;
};

template <class Place>
void TextDrawer::Emit(const TextLayout& layout, QuadBatch& batch, float alpha, Place place) {
  for (const TextLayout::Glyph& glyph : layout.Glyphs) {
    const GlyphCache::Quad quad = _glyphs.Glyph(glyph.Character, layout.PixelSize);
    if (quad.Blank) continue;
    const Vector2 pen(glyph.X, glyph.Baseline);
    const Vector2 min = pen + quad.Min;
    const Vector2 max = pen + quad.Max;
    Color tint = glyph.Tint;
    tint.a *= alpha;
    batch.Add(quad.Texture, {place(Vector2(min.x, min.y)), place(Vector2(max.x, min.y)), place(Vector2(max.x, max.y)), place(Vector2(min.x, max.y))},
              quad.UvMin, quad.UvMax, tint, QuadBatch::Kind::Glyph);
  }
}

}  // namespace engine::render
