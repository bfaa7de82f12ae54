#pragma once
// What an element's layout helpers tell the layout pass (LayoutPass), which finds them in the
// element's component list and runs them in two steps, as a layout rebuild does:
// - sizes, bottom-up: once the elements below have their Size, an arranger may set its own
//   element's Size from what that element holds (a content size fitter);
// - positions, top-down: once the element is placed, an arranger places the children it
//   arranges inside the element's rectangle (a layout group: all of them; a scroll view: its
//   content); the other children are placed by their own anchors.
// An arranger measures its children on request (MeasureChildren), so a fitter can size its
// element from the group beside it without knowing which group that is. It is a component, so
// the pass tells an arranger by its type once and then reaches it with a plain cast.

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class RectTransform;

class LayoutArranger : public Component {
 public:
  // Whether it takes part in the layout now (a disabled helper steps aside).
  virtual bool IsArranging() const = 0;

  // Whether it sets its element's Size in the sizes step.
  virtual bool SizesElement() const { return false; }
  // Sizes step: sets `element`'s Size; the sizing elements below are sized already.
  virtual void SizeElement(RectTransform& /*element*/) {}
  // The size, in reference pixels, that holds the children this arranger arranges, with
  // `available` offered; nothing from an arranger that does not measure its children.
  virtual std::optional<Vector2> MeasureChildren(Vector2 /*available*/) { return std::nullopt; }

  // Whether this arranger places `child` (a child of its object) rather than its anchors.
  virtual bool ArrangesChild(const GameObject& /*child*/) const { return false; }
  // Positions step: places the children it arranges inside `rect`, its element's rectangle
  // in screen pixels.
  virtual void ArrangeChildren(const PixelRect& /*rect*/, float /*scale*/) {}

 protected:
  LayoutArranger() = default;
  LayoutArranger(const LayoutArranger& other) = default;
};

}  // namespace engine::ui
