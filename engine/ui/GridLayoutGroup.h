#pragma once
// Lays its active children out in a grid of equal cells (a bag's slots, a shop's goods):
// every child takes cellSize, cells are spacing apart, filled row by row from startCorner,
// with columnCount columns (0: as many as fit the inner width, at least one). The block of
// cells is aligned inside the padding by childAlignment. On a UI object with a RectTransform;
// arranged by the canvas's layout pass.

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup final : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup)

 public:
  enum class Corner { UpperLeft = 0, UpperRight, LowerLeft, LowerRight };

  Vector2 CellSize{100.0f, 100.0f};  // "cellSize", reference pixels
  Vector2 Spacing{0.0f, 0.0f};       // "spacing", reference pixels between cells
  Corner StartCorner = Corner::UpperLeft;  // "startCorner", 0..3 as listed
  int ColumnCount = 0;               // "columnCount"

  // The number of columns for `children` cells in an inner width of `width` reference pixels.
  int Columns(float width, std::size_t children) const;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  Settings OwnSettings() const override;
  void PlaceChildren(const PixelRect& inner, float scale, const std::vector<RectTransform*>& children) override;
  Vector2 ContentSize(Vector2 available, const std::vector<RectTransform*>& children) const override;

 private:
  Vector2 BlockSize(int columns, std::size_t children) const;
};

}  // namespace engine::ui
