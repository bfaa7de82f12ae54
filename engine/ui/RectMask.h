#pragma once
// Clips its object's subtree to the object's rectangle: what lies outside is not drawn and
// cannot be tapped. Masks nest: an element is seen only where the rectangles of all the
// masks above it overlap. Lives on a viewport (a scroll view's, a panel's list area); the
// renderer's UI pass reads it as a scissor rectangle, and tap controls ask IsVisible.

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class RectTransform;

class RectMask : public Component {
  ENGINE_COMPONENT(RectMask)

 public:
  // The rectangle that `object` is drawn within: the overlap of the enabled masks on it and
  // its ancestors; nothing when no mask clips it.
  static std::optional<PixelRect> ClipRectOf(const GameObject& object);
  // Whether `point` (screen pixels) is inside `rect` and not clipped away by a mask.
  static bool IsVisible(const RectTransform& rect, Vector2 point);
  // Whether a mask above `object` leaves `point` uncovered (the element's own rectangle is
  // not looked at).
  static bool IsUnclipped(const GameObject& object, Vector2 point);
};

}  // namespace engine::ui
