#pragma once
// Base of the layout groups: arranges the active children of its object (those with a
// RectTransform, in sibling order) inside the object's rectangle less the padding; inactive
// children take no space, and a child made the last child goes to the end at the next
// layout. The children's own anchors and offsets are ignored; their Size is what the group
// reads, sized already by the layout pass (LayoutPass), which runs the group as an arranger;
// it arranges again only when its rectangle, its fields or a child's size, order or activity
// changed.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutArranger.h"
#include "engine/ui/PixelRect.h"
#include "engine/ui/TextContent.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public LayoutArranger {
 public:
  LayoutGroup() = default;
  // A copy has the fields; what it arranged last belongs to the original.
  LayoutGroup(const LayoutGroup& other)
      : LayoutArranger(other), Padding(other.Padding), ChildAlignment(other.ChildAlignment) {}

  // "padding": left, right, top, bottom, reference pixels.
  Vector4 Padding{0.0f};
  // "childAlignment": where the children sit as a block when they do not fill the space,
  // numbered like text alignment (0 upper left .. 8 lower right).
  TextAlignment ChildAlignment = TextAlignment::UpperLeft;

  // The enabled group on `object`, or nullptr.
  static LayoutGroup* On(const GameObject& object);

  // As an arranger: it places every child and measures them for a fitter.
  bool IsArranging() const override { return Enabled(); }
  std::optional<Vector2> MeasureChildren(Vector2 available) override { return PreferredSize(available); }
  bool ArrangesChild(const GameObject& /*child*/) const override { return true; }
  void ArrangeChildren(const PixelRect& rect, float scale) override { Arrange(rect, scale); }

  // Places the active children inside `rect` (this object's rectangle, screen pixels) when
  // anything they depend on changed since the last call.
  void Arrange(const PixelRect& rect, float scale);
  // The size, in reference pixels, that holds the active children with padding and spacing,
  // as they are sized now. `available` is the width offered, for layouts that wrap.
  Vector2 PreferredSize(Vector2 available);

  // Forgets the last arrangement, so the next Arrange places every child.
  void MarkDirty() { _arrangedOnce = false; }
  // Room for `children` arranged children, so a group that grows up to that many (a list of
  // pooled rows) allocates nothing while it lays them out.
  void ReserveChildren(std::size_t children) {
    _children.reserve(children);
    _arranged.reserve(children);
  }

 protected:
  // The group's own fields as numbers, compared to tell a change; unused entries stay 0.
  using Settings = std::array<float, 8>;
  virtual Settings OwnSettings() const = 0;
  // Children sizes are in screen pixels here; `inner` is the rectangle less the padding.
  virtual void PlaceChildren(const PixelRect& inner, float scale, const std::vector<RectTransform*>& children) = 0;
  virtual Vector2 ContentSize(Vector2 available, const std::vector<RectTransform*>& children) const = 0;

  void VisitGroupFields(FieldVisitor& visitor);
  // Column 0 left, 1 centre, 2 right; row 0 upper, 1 middle, 2 lower.
  int AlignColumn() const { return static_cast<int>(ChildAlignment) % 3; }
  int AlignRow() const { return static_cast<int>(ChildAlignment) / 3; }
  // Where a block of `extent` starts inside [low, high] for alignment step 0, 1 or 2.
  static float AlignedStart(float low, float high, float extent, int step);

 private:
  struct ChildState {
    const RectTransform* Rect;
    Vector2 Size;
    bool operator==(const ChildState&) const = default;
  };

  // Fills _children with the active children.
  void CollectChildren();
  bool SameAsArranged(const PixelRect& rect, float scale) const;
  void Remember(const PixelRect& rect, float scale);

  std::vector<RectTransform*> _children;
  std::vector<ChildState> _arranged;
  PixelRect _arrangedRect;
  float _arrangedScale = 0.0f;
  Settings _arrangedSettings{};
  Vector4 _arrangedPadding{0.0f};
  TextAlignment _arrangedAlignment = TextAlignment::UpperLeft;
  bool _arrangedOnce = false;
};

}  // namespace engine::ui
