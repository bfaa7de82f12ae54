/*
 * Turns a string into positioned glyphs: the rich text step yields characters with colours, the
 * font their advances, the line breaker cuts them into spans, and the alignment places each span
 * in the box. Characters, colours and advances share one index, which the spans' Begin and End use
 * too.
 */
#include "engine/render/TextLayout.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/RichText.h"

namespace engine::render {
namespace {

using ui::TextAlignment;

// Column and Row rely on the enum listing three columns per row: value 5 gives column 2 and row 1,
// middle right.
int Column(TextAlignment alignment) { return static_cast<int>(alignment) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAlignment alignment) { return static_cast<int>(alignment) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

void TextLayout::Build(Font& font, std::string_view text, const Settings& settings) {
  Glyphs.clear();
  PixelSize = settings.PixelSize;
  _rich.Assign(text, settings.Tint, _runs);
  const RichText& rich = _rich;
  _advances.resize(rich.Characters.size());
  for (std::size_t i = 0; i < rich.Characters.size(); ++i) {
    // A newline keeps a slot with zero advance, so the indices stay in step.
    _advances[i] = rich.Characters[i] == U'\n' ? 0.0f : font.Advance(rich.Characters[i], PixelSize);
  }
  LineBreaker::Break(rich.Characters, _advances, settings.Box.x, _lines);
  const std::vector<LineSpan>& lines = _lines;
  const LineMetrics metrics = font.Metrics(PixelSize);
  const float lineHeight = std::ceil(metrics.LineHeight);
  LineCount = lines.size();
  Extent = Vector2(0.0f, lineHeight * static_cast<float>(lines.size()));
  for (const LineSpan& line : lines) Extent.x = std::max(Extent.x, line.Width);

  float top = 0.0f;
  // With a box 100 high and text 40 high, top is -30 for middle and -60 for lower; text taller
  // than the box gives a positive top and spills over its upper edge.
  if (Row(settings.Alignment) == 1) top = -(settings.Box.y - Extent.y) * 0.5f;
  if (Row(settings.Alignment) == 2) top = -(settings.Box.y - Extent.y);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const LineSpan& line = lines[index];
    float x = 0.0f;
    if (Column(settings.Alignment) == 1) x = (settings.Box.x - line.Width) * 0.5f;
    if (Column(settings.Alignment) == 2) x = settings.Box.x - line.Width;
    // Whole pixels keep glyph edges crisp.
    x = std::round(x);
    const float baseline = std::round(top - metrics.Ascender - lineHeight * static_cast<float>(index));
    for (std::size_t i = line.Begin; i < line.End; ++i) {
      Glyphs.push_back(Glyph{rich.Characters[i], x, baseline, rich.Colors[i]});
      x += _advances[i];
    }
  }
}

}  // namespace engine::render
