#pragma once
// A layout group that lines its children up along one axis, one after another with
// `spacing` between them: top to bottom (VerticalLayoutGroup) or left to right
// (HorizontalLayoutGroup). Across the axis each child keeps its own size and is aligned by
// childAlignment, or is stretched to the whole inner span with expandAcross.

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing = 0.0f;       // "spacing", reference pixels between neighbours
  bool ExpandAcross = false;  // "expandAcross": children take the inner width (height)

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}
  LinearLayoutGroup(const LinearLayoutGroup& other) = default;

  Settings OwnSettings() const override { return {Spacing, ExpandAcross ? 1.0f : 0.0f}; }
  void PlaceChildren(const PixelRect& inner, float scale, const std::vector<RectTransform*>& children) override;
  Vector2 ContentSize(Vector2 available, const std::vector<RectTransform*>& children) const override;

 private:
  // The axis the children follow (1 for y) and the one across it.
  int Along() const { return _vertical ? 1 : 0; }
  int Across() const { return _vertical ? 0 : 1; }

  bool _vertical;
};

}  // namespace engine::ui
