/*
 * Derives a column count from the width, then the size of the whole block of cells, and places
 * each cell from its index. Measuring and placing share Columns and BlockSize, so they follow the
 * same rules. Counts and sizes are worked out in reference pixels and multiplied by the scale only
 * for placing.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

int GridLayoutGroup::Columns(float width, std::size_t children) const {
  if (ColumnCount > 0) return ColumnCount;
  const float step = CellSize.x + Spacing.x;
  // The last column needs no spacing after it, so one spacing is added to the width: 320 wide with
  // cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
  const int fitting = step > 0.0f ? static_cast<int>(std::floor((width + Spacing.x) / step)) : 1;
  // The inner max keeps the upper bound at 1 without children, as clamp needs bounds in order.
  return std::clamp(fitting, 1, std::max(1, static_cast<int>(children)));
}

Vector2 GridLayoutGroup::BlockSize(int columns, std::size_t children) const {
  if (children == 0) return Vector2(0.0f);
  const int used = std::min(columns, static_cast<int>(children));
  // Rounds up: 7 children in 3 columns take 3 rows.
  const int rows = static_cast<int>((children + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
  return Vector2(CellSize.x * static_cast<float>(used) + Spacing.x * static_cast<float>(used - 1),
                 CellSize.y * static_cast<float>(rows) + Spacing.y * static_cast<float>(rows - 1));
}

Vector2 GridLayoutGroup::ContentSize(Vector2 available, const std::vector<RectTransform*>& children) const {
  return BlockSize(Columns(available.x, children.size()), children.size());
}

void GridLayoutGroup::PlaceChildren(const PixelRect& inner, float scale, const std::vector<RectTransform*>& children) {
  const int columns = Columns(inner.Size.x / scale, children.size());
  const Vector2 block = BlockSize(columns, children.size()) * scale;
  const Vector2 low = inner.Min();
  const Vector2 high = inner.Max();
  const float left = AlignedStart(low.x, high.x, block.x, AlignColumn());
  // Rows are aligned from the top down while y grows upwards, so the aligned distance is
  // subtracted from the top edge.
  const float top = high.y - AlignedStart(0.0f, high.y - low.y, block.y, AlignRow());
  const bool fromRight = StartCorner == Corner::UpperRight || StartCorner == Corner::LowerRight;
  const bool fromBottom = StartCorner == Corner::LowerLeft || StartCorner == Corner::LowerRight;
  const Vector2 cell = CellSize * scale;
  const Vector2 step = (CellSize + Spacing) * scale;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float column = static_cast<float>(static_cast<int>(i) % columns);
    const float row = static_cast<float>(static_cast<int>(i) / columns);
    // Cells are placed by their centres, hence the half cell. Counting from the right starts at
    // the block's right edge, so a last row that is not full leaves its gap on the left.
    const float x = fromRight ? left + block.x - cell.x * 0.5f - column * step.x : left + cell.x * 0.5f + column * step.x;
    const float y = fromBottom ? top - block.y + cell.y * 0.5f + row * step.y : top - cell.y * 0.5f - row * step.y;
    children[i]->PlaceAt(PixelRect{Vector2(x, y), cell});
  }
}

GridLayoutGroup::Settings GridLayoutGroup::OwnSettings() const {
  return {CellSize.x, CellSize.y, Spacing.x, Spacing.y, static_cast<float>(StartCorner), static_cast<float>(ColumnCount)};
}

void GridLayoutGroup::VisitFields(FieldVisitor& visitor) {
  VisitGroupFields(visitor);
  visitor.Field("cellSize", CellSize);
  visitor.Field("spacing", Spacing);
  EnumField(visitor, "startCorner", StartCorner);
  visitor.Field("columnCount", ColumnCount);
}

}  // namespace engine::ui
