#pragma once
// An element's rectangle on the screen canvas: an anchor region in the parent's rectangle, an
// offset and a size in reference pixels, which the canvas's scale factor multiplies. The
// layout keeps the object's world position at the rectangle's centre in screen pixels
// (z 0), so controls compare touch positions with transform positions directly. Placed by
// the canvas's layout pass at the start of every frame and when the element is enabled;
// Layout() places it and its subtree at once after a change.
//
// With AnchorMin == AnchorMax (the usual case) the anchor is a point of the parent's
// rectangle ((0,0) bottom-left, (1,1) top-right), the centre is that point plus Offset and
// the size is Size. With a stretched anchor the size is the anchored span of the parent plus
// Size, and the centre is the span's middle plus Offset.
//
// The layout pass (LayoutPass) may size and place the element otherwise: under a layout group
// the group places it (its anchors and offset are not read), a scroll view moves its content
// by the scroll, and a ContentSizeFitter sets Size first. Every step compares its inputs with
// the last ones and only a change is computed again, so a still screen costs a walk of the
// tree and no arithmetic.
//
// The rectangle's centre is read from the transform, so an element rides along when an
// element above it moves: a scrolled list's rows are where the list's content is, without
// being laid out again. Place compares its inputs relative to the parent's centre for the
// same reason: a parent that only moved leaves its children's layout as it was.

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)

 public:
  Vector2 AnchorMin{0.5f, 0.5f};  // "anchorMin"
  Vector2 AnchorMax{0.5f, 0.5f};  // "anchorMax"
  Vector2 Offset{0.0f, 0.0f};     // "offset", reference pixels
  Vector2 Size{100.0f, 100.0f};   // "size", reference pixels

  // The rectangle of the last layout, in screen pixels, moved along with the elements above.
  PixelRect Rect() const { return PixelRect{Centre(), _size}; }
  Vector2 Centre() const;
  float Width() const { return _size.x; }
  float Height() const { return _size.y; }

  // Places this element from its parent's current rectangle, then its subtree.
  void Layout();

  // Layout steps, called by the layout pass: from the parent's rectangle and the scale, or
  // straight onto a given rectangle (the canvas's own element, an arranged child).
  void Place(const PixelRect& parent, float scale);
  void PlaceAt(const PixelRect& rect);
  // Where Place would put the element, without moving it.
  PixelRect Compute(const PixelRect& parent, float scale) const;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  // The parent's rectangle and the canvas scale this element is laid out in.
  void FindFrame(PixelRect& parent, float& scale) const;

  // The inputs of the last Place, so an unchanged element is not computed again. The parent
  // counts by its size only: where the element sits against the parent's centre (Lead) is
  // compared instead of the two positions, so a parent that moved, carrying this element with
  // it, changes nothing here.
  struct PlacedFrom {
    Vector2 ParentSize{0.0f};
    Vector2 Lead{0.0f};
    float Scale = 0.0f;
    Vector2 AnchorMin{0.0f}, AnchorMax{0.0f}, Offset{0.0f}, Size{0.0f};
    bool operator==(const PlacedFrom&) const = default;
  };

  Vector2 _size{0.0f};
  PlacedFrom _placedFrom;
  bool _placed = false;
};

}  // namespace engine::ui
