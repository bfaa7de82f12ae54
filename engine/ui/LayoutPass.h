#pragma once
// The one owner of the UI layout. It asks each element's arrangers (LayoutArranger: the layout
// groups, the content size fitter, the scroll view, found in the element's component list)
// for their part and runs them in order: first the sizes, bottom-up, so a fitted list knows
// the sizes of its fitted rows; then the positions, top-down, each element placed by the
// arranger of its parent that arranges it, or else by its own anchors. Elements on inactive
// objects are skipped: they are placed when they become active again.
//
// The pass itself is cheap on a still screen: every element and group compares its inputs
// with the last ones and computes again only what changed (see RectTransform, LayoutGroup).

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class LayoutArranger;
class RectTransform;

class LayoutPass {
 public:
  LayoutPass() = delete;

  // Sizes `element` and everything below it, places it in `parent` (its parent's rectangle,
  // screen pixels) and then its subtree.
  static void LayOutElement(RectTransform& element, const PixelRect& parent, float scale);
  // Sizes, then places, the active elements below `object`, whose rectangle is `rect`.
  static void LayOutBelow(const GameObject& object, const PixelRect& rect, float scale);

  // The RectTransform of `child`'s parent when an arranger there places `child`, else nullptr:
  // such a child moves with its siblings, so its parent is laid out instead.
  static RectTransform* ArrangingParent(const GameObject& child);
  // The RectTransform of `object`, found by its type's id (no name compares, no casts once
  // its component types are known), or nullptr.
  static RectTransform* RectOf(const GameObject& object);
  // What the children of `object` need, from the first of its arrangers that measures them.
  static std::optional<Vector2> MeasureChildren(const GameObject& object, Vector2 available);

  struct Parts;
  struct ChildParts;

 private:
  static void Size(const GameObject& object, const Parts& parts);
  static void PlaceBelow(const GameObject& object, const Parts& parts, const PixelRect& rect, float scale);
};

}  // namespace engine::ui
