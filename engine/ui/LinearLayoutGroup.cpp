/*
 * Sums the children's sizes along one axis and takes the largest across it, then walks a cursor
 * along the axis to place each child. Placement reuses the same sum to align the block as a whole,
 * so measuring and placing must count spacing alike.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LinearLayoutGroup::VisitFields(FieldVisitor& visitor) {
  VisitGroupFields(visitor);
  visitor.Field("spacing", Spacing);
  visitor.Field("expandAcross", ExpandAcross);
}

Vector2 LinearLayoutGroup::ContentSize(Vector2 /*available*/, const std::vector<RectTransform*>& children) const {
  Vector2 size(0.0f);
  for (const RectTransform* child : children) {
    size[Along()] += child->Size[Along()];
    size[Across()] = std::max(size[Across()], child->Size[Across()]);
  }
  // The count is unsigned, so without the guard an empty list would wrap around to a huge spacing.
  if (!children.empty()) size[Along()] += Spacing * static_cast<float>(children.size() - 1);
  return size;
}

void LinearLayoutGroup::PlaceChildren(const PixelRect& inner, float scale, const std::vector<RectTransform*>& children) {
  const Vector2 low = inner.Min();
  const Vector2 high = inner.Max();
  const float total = ContentSize(Vector2(0.0f), children)[Along()] * scale;
  // Vertical rows run downwards from the top, so the block's start is its upper edge.
  const int alongStep = _vertical ? AlignRow() : AlignColumn();
  // Row 0 is the upper one but y grows upwards, so the row is flipped: upper becomes step 2, the
  // high edge.
  const int acrossStep = _vertical ? AlignColumn() : 2 - AlignRow();
  // With y from 100 to 300, a total of 80 and the middle row, the start is 60 below the top: the
  // cursor begins at 240 and the block ends at 160.
  float cursor = _vertical ? high.y - AlignedStart(0.0f, high.y - low.y, total, alongStep)
                           : AlignedStart(low.x, high.x, total, alongStep);
  for (RectTransform* child : children) {
    Vector2 size = child->Size * scale;
    if (ExpandAcross) size[Across()] = high[Across()] - low[Across()];
    Vector2 centre;
    centre[Along()] = _vertical ? cursor - size.y * 0.5f : cursor + size.x * 0.5f;
    centre[Across()] = AlignedStart(low[Across()], high[Across()], size[Across()], acrossStep) + size[Across()] * 0.5f;
    child->PlaceAt(PixelRect{centre, size});
    cursor += (_vertical ? -1.0f : 1.0f) * (size[Along()] + Spacing * scale);
  }
}

}  // namespace engine::ui
