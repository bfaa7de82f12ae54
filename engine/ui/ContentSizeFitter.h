#pragma once
// Grows or shrinks its element to what the arranger beside it (a layout group on the same
// object) needs for its children (padding and spacing included), so a scroll view knows how
// far its content reaches. fitWidth and fitHeight choose the axes; on a fitted axis the
// element's Size is overwritten, so its anchors there should be a point, not a stretch. Runs
// in the sizes step of the layout pass (LayoutPass), after the elements below are sized, so a
// fitted row is fitted before its list measures it.

#include "engine/core/Component.h"
#include "engine/ui/LayoutArranger.h"

namespace engine::ui {

class ContentSizeFitter final : public LayoutArranger {
  ENGINE_COMPONENT(ContentSizeFitter)

 public:
  bool FitWidth = false;  // "fitWidth"
  bool FitHeight = true;  // "fitHeight"

  bool IsArranging() const override { return Enabled(); }
  bool SizesElement() const override { return true; }
  // Sets the element's Size from what its object's children measure; nothing without an
  // arranger there that measures them.
  void SizeElement(RectTransform& element) override;

  void VisitFields(FieldVisitor& visitor) override {
    visitor.Field("fitWidth", FitWidth);
    visitor.Field("fitHeight", FitHeight);
  }
};

}  // namespace engine::ui
