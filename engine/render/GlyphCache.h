#pragma once
// The text renderers' glyph source: the game font (FreeType) over a GlyphAtlas, with one GL
// texture per atlas page. A glyph is rendered into the atlas the first time it is asked for
// at a pixel size; changed pages are uploaded before the next draw. Owned by the GlRenderer.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"

namespace engine::render {

struct FontFile;

class GlyphCache {
 public:
  struct Quad {
    GLuint Texture = 0;
    Vector2 Min{0.0f};  // bitmap corners in pixels from the pen position, +y up
    Vector2 Max{0.0f};
    Vector2 UvMin{0.0f};  // page pixels of the bottom-left corner
    Vector2 UvMax{0.0f};
    bool Blank = true;
  };

  explicit GlyphCache(const FontFile& file);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  Font& GetFont() { return _font; }
  GlyphAtlas& Atlas() { return _atlas; }
  void BeginFrame() { _atlas.BeginFrame(); }
  Quad Glyph(char32_t character, int pixelSize);
  // Sends the pages whose pixels changed to their textures.
  void UploadChangedPages();

 private:
  struct Bearing {
    int X = 0;
    int Y = 0;
  };

  Font _font;
  GlyphAtlas _atlas;
  std::vector<GLuint> _textures;
  std::vector<int> _textureSizes;
  std::unordered_map<std::uint64_t, Bearing> _bearings;
};

}  // namespace engine::render
