#pragma once
// A scroll view: the `content` child moves inside this object's rectangle (the viewport) by a
// finger or mouse drag, the mouse wheel, and a little inertia after a flick; it is clamped so
// the content's edges never come inside the viewport (content shorter than the viewport
// stays at its start). A drag claims its pointer (PointerClaims), so the row it began on is
// not tapped. Put a RectMask on the same object to clip the rows outside. The content is a
// direct child; as its arranger in the layout pass (LayoutPass) the scroll view puts the
// content's top-left corner at the viewport's, moved by the scroll; the content's size comes
// from its own anchors (a ContentSizeFitter, usually). Reads the pointers in its Update hook.

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/LayoutArranger.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class RectTransform;

class ScrollRect final : public LayoutArranger {
  ENGINE_COMPONENT(ScrollRect)

 public:
  ScrollRect() = default;
  // A copy has the fields; the scroll position and a drag in progress stay with the original.
  ScrollRect(const ScrollRect& other)
      : LayoutArranger(other), Content(other.Content), Vertical(other.Vertical), Horizontal(other.Horizontal),
        Inertia(other.Inertia), DecelerationRate(other.DecelerationRate), WheelStep(other.WheelStep),
        DragThreshold(other.DragThreshold) {}

  Weak<GameObject> Content;       // "content"
  bool Vertical = true;           // "vertical"
  bool Horizontal = false;        // "horizontal"
  bool Inertia = true;            // "inertia"
  // The share of the flick speed left after one second ("decelerationRate", 0..1).
  float DecelerationRate = 0.135f;
  float WheelStep = 60.0f;        // "wheelStep", reference pixels per wheel notch
  float DragThreshold = 10.0f;    // "dragThreshold", screen pixels a pointer moves before it drags

  // How far the content is scrolled, in screen pixels: x to the right, y downwards (0 at
  // the start, MaxScroll() at the end).
  Vector2 ScrollPosition() const { return _scroll; }
  Vector2 MaxScroll() const;
  // Scrolls to `position` (clamped) and moves the content at once.
  void SetScrollPosition(Vector2 position);
  Vector2 Velocity() const { return _velocity; }
  bool IsDragging() const { return _pointer.has_value() && _dragging; }

  // As an arranger it places the content, even while disabled: a scroll view that stops
  // taking input keeps its content where it was scrolled to.
  bool IsArranging() const override { return true; }
  bool ArrangesChild(const GameObject& child) const override { return Content.Get() == &child; }
  void ArrangeChildren(const PixelRect& viewport, float scale) override;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  enum class PointerStep { Down, Held, Up };

  void FollowPointers();
  void Track(int pointer, PointerStep step, Vector2 position);
  void Drag(Vector2 position);
  void Wheel();
  void Coast(float deltaTime);
  // Clamps, then moves the content and its rows when the position changed.
  void ApplyScroll(Vector2 wanted);
  // The scroll is clamped here too, so a list that shrank or a viewport that grew never
  // leaves the content scrolled past its end.
  void PlaceContent(RectTransform& content, const PixelRect& viewport, float scale);
  RectTransform* Viewport() const;
  RectTransform* ContentRect() const;

  Vector2 _scroll{0.0f};
  Vector2 _velocity{0.0f};
  std::optional<int> _pointer;
  Vector2 _pressPosition{0.0f};
  Vector2 _lastPosition{0.0f};
  Vector2 _dragDistance{0.0f};  // this frame's drag, for the flick speed
  bool _dragging = false;
};

}  // namespace engine::ui
