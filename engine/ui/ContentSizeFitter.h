#pragma once
// Grows or shrinks its element to what the layout group on the same object needs for its
// children (padding and spacing included), so a scroll view knows how far its content
// reaches. fitWidth and fitHeight choose the axes; on a fitted axis the element's Size is
// overwritten, so its anchors there should be a point, not a stretch. Run by the layout
// pass before the element is placed; a fitted child of a group is fitted before its group
// reads its size.

#include "engine/core/Component.h"

namespace engine::ui {

class ContentSizeFitter final : public Component {
  ENGINE_COMPONENT(ContentSizeFitter)

 public:
  bool FitWidth = false;  // "fitWidth"
  bool FitHeight = true;  // "fitHeight"

  // Sets the element's Size from its layout group; nothing without an enabled group, a
  // RectTransform, or when this fitter is disabled.
  void Fit();

  void VisitFields(FieldVisitor& visitor) override {
    visitor.Field("fitWidth", FitWidth);
    visitor.Field("fitHeight", FitHeight);
  }
};

}  // namespace engine::ui
