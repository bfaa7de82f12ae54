#pragma once
// Lays a label's text out in pixels: colour tags, line breaking inside the label's width and
// the nine alignments. Coordinates start at the box's top-left corner with +y up, so lines go
// to negative y. Rebuilt by the text renderers only when the text, size or box changes.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/RichText.h"
#include "engine/ui/Text.h"

namespace engine::render {

class Font;

class TextLayout {
 public:
  struct Settings {
    int PixelSize = 24;
    Color Tint{1.0f};
    Vector2 Box{0.0f};  // a width of 0 means one line per '\n', no wrapping
    ui::TextAlignment Alignment = ui::TextAlignment::UpperLeft;
  };
  struct Glyph {
    char32_t Character = 0;
    float X = 0.0f;         // pen position
    float Baseline = 0.0f;  // from the box's top edge, negative downwards
    Color Tint{1.0f};
  };

  std::vector<Glyph> Glyphs;
  int PixelSize = 0;
  std::size_t LineCount = 0;
  Vector2 Extent{0.0f};  // width of the widest line, height of all lines

  void Build(Font& font, std::string_view text, const Settings& settings);

 private:
  // Kept between builds so a label laid out again reuses their storage.
  RichText _rich;
  std::vector<ui::ColorRun> _runs;
  std::vector<float> _advances;
  std::vector<LineSpan> _lines;
};

}  // namespace engine::render
