/*
 * Turns touches, the mouse and the wheel into one clamped scroll offset and places the content
 * from it. Update first feeds the pointers through Track and Drag, then the wheel, and last either
 * measures the flick speed or coasts on it. Input reaches the content through ApplyScroll, while
 * the layout pass comes in by ArrangeChildren; both end in PlaceContent, so they agree on where
 * the content is. One pointer is followed at a time, and the scroll and velocity are shared by all
 * these steps.
 */
#include "engine/ui/ScrollRect.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TapBlocker.h"

namespace engine::ui {
namespace {

using input::Input;
using input::TouchPhase;

// Below this speed (pixels a second) a flick has come to rest.
constexpr float RestingSpeed = 5.0f;

}  // namespace

// Reads the rectangles of the last layout: content 1000 tall in a viewport 400 tall gives 600, and
// shorter content gives 0. A missing rectangle also gives 0, which holds the scroll at the start.
Vector2 ScrollRect::MaxScroll() const {
  const RectTransform* viewport = Viewport();
  const RectTransform* content = ContentRect();
  if (viewport == nullptr || content == nullptr) return Vector2(0.0f);
  return glm::max(content->Rect().Size - viewport->Rect().Size, Vector2(0.0f));
}

// The velocity goes first, or the next Update would coast away from the position just set.
void ScrollRect::SetScrollPosition(Vector2 position) {
  _velocity = Vector2(0.0f);
  ApplyScroll(position);
}

void ScrollRect::ArrangeChildren(const PixelRect& viewport, float scale) {
  const GameObject* content = Content.Get();
  if (content == nullptr || content->Parent() != &GetGameObject() || !content->ActiveSelf()) return;
  if (RectTransform* rect = LayoutPass::RectOf(*content)) PlaceContent(*rect, viewport, scale);
}

void ScrollRect::PlaceContent(RectTransform& content, const PixelRect& viewport, float scale) {
  // Compute supplies the size; its centre survives only on an axis that does not scroll.
  PixelRect rect = content.Compute(viewport, scale);
  _scroll = glm::clamp(_scroll, Vector2(0.0f), glm::max(rect.Size - viewport.Size, Vector2(0.0f)));
  const Vector2 low = viewport.Min();
  const Vector2 high = viewport.Max();
  // With a viewport from y 100 to 500 and content 1000 tall, scroll 0 puts the centre at 0 and the
  // top edge at 500; scroll 50 raises both by 50, so later rows come into view.
  if (Horizontal) rect.Centre.x = low.x - _scroll.x + rect.Size.x * 0.5f;
  if (Vertical) rect.Centre.y = high.y + _scroll.y - rect.Size.y * 0.5f;
  content.PlaceAt(rect);
}

void ScrollRect::Update() {
  // Starts from zero because Drag may add to it more than once in a frame.
  _dragDistance = Vector2(0.0f);
  FollowPointers();
  Wheel();
  const float deltaTime = Time::DeltaTime();
  // From rest, 20 pixels in 0.02 s is 1000 pixels a second, of which the mix takes 500. A finger
  // held still halves the speed every frame, so pausing before the release weakens the flick.
  if (IsDragging() && deltaTime > 0.0f) {
    // A light smoothing keeps one uneven frame from deciding the flick.
    _velocity = glm::mix(_velocity, _dragDistance / deltaTime, 0.5f);
  } else if (!_pointer) {
    // Reached from the release frame on, since Track has already let go of the pointer. A press
    // still short of the drag threshold neither measures nor coasts.
    Coast(deltaTime);
  }
}

void ScrollRect::FollowPointers() {
  for (const input::Touch& touch : Input::Touches()) {
    switch (touch.Phase) {
      case TouchPhase::Began: Track(touch.FingerId, PointerStep::Down, touch.Position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Track(touch.FingerId, PointerStep::Held, touch.Position); break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: Track(touch.FingerId, PointerStep::Up, touch.Position); break;
    }
  }
  const Vector2 mouse = Input::MousePosition();
  if (Input::LeftMouseDown()) Track(PointerClaims::MousePointer, PointerStep::Down, mouse);
  else if (Input::LeftMouseHeld()) Track(PointerClaims::MousePointer, PointerStep::Held, mouse);
  // Not an else: a click that starts and ends within one frame must still deliver its Up after its
  // Down, or the pointer would stay followed.
  if (Input::LeftMouseUp()) Track(PointerClaims::MousePointer, PointerStep::Up, mouse);
}

void ScrollRect::Track(int pointer, PointerStep step, Vector2 position) {
  switch (step) {
    case PointerStep::Down: {
      const RectTransform* viewport = Viewport();
      // A second finger is ignored until the first one lifts.
      if (_pointer || viewport == nullptr || !RectMask::IsVisible(*viewport, position)) return;
      // A list under a modal panel is not there to be dragged.
      if (TapBlocker::IsCovered(viewport->GetGameObject(), position)) return;
      _pointer = pointer;
      _pressPosition = _lastPosition = position;
      _dragging = false;
      // A finger on a coasting list stops it, and that is all it does: no tap on the row.
      if (glm::length(_velocity) >= RestingSpeed) PointerClaims::Claim(pointer);
      // Cleared only after the test above, which needs the coasting speed.
      _velocity = Vector2(0.0f);
      return;
    }
    case PointerStep::Held:
      if (_pointer == pointer) Drag(position);
      return;
    case PointerStep::Up:
      if (_pointer != pointer) return;
      // The last stretch of movement still scrolls, and may itself cross the threshold and claim
      // the pointer.
      Drag(position);
      if (!_dragging || !Inertia) _velocity = Vector2(0.0f);
      _pointer.reset();
      _dragging = false;
      return;
  }
}

// Until the threshold is crossed _lastPosition stays at the press, so the first move covers the
// whole way: with a threshold of 10 and a pointer 12 pixels off, the content moves 12 and lines up
// with the finger.
void ScrollRect::Drag(Vector2 position) {
  if (!_dragging) {
    if (glm::distance(position, _pressPosition) < DragThreshold) return;
    _dragging = true;
    PointerClaims::Claim(*_pointer);
  }
  Vector2 moved = position - _lastPosition;
  _lastPosition = position;
  // The content follows the finger: up shows later rows, right shows earlier columns.
  moved = Vector2(Horizontal ? -moved.x : 0.0f, Vertical ? moved.y : 0.0f);
  _dragDistance += moved;
  ApplyScroll(_scroll + moved);
}

void ScrollRect::Wheel() {
  const float notches = Input::MouseWheel();
  const RectTransform* viewport = Viewport();
  if (notches == 0.0f || viewport == nullptr || !RectMask::IsVisible(*viewport, Input::MousePosition())) return;
  const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
  // WheelStep is in reference pixels but the scroll is in screen pixels: 60 at a scale of 2 moves
  // 120 per notch.
  const float step = WheelStep * (canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
  _velocity = Vector2(0.0f);
  // The wheel turned away from the user (positive) goes back towards the start.
  const Vector2 moved = Vertical ? Vector2(0.0f, -notches * step) : Vector2(-notches * step, 0.0f);
  ApplyScroll(_scroll + moved);
}

// Decay is exponential in time, so the frame rate hardly matters: at a rate of 0.135, 1000 pixels
// a second fall to 135 after one second, whether in one step or many.
void ScrollRect::Coast(float deltaTime) {
  if (_velocity == Vector2(0.0f) || deltaTime <= 0.0f) return;
  const Vector2 wanted = _scroll + _velocity * deltaTime;
  ApplyScroll(wanted);
  // An edge stops the flick on that axis.
  for (int axis = 0; axis < 2; ++axis) {
    // Exact comparison works because the clamp returns a value inside the range unchanged.
    if (_scroll[axis] != wanted[axis]) _velocity[axis] = 0.0f;
  }
  _velocity *= std::pow(std::clamp(DecelerationRate, 0.0f, 1.0f), deltaTime);
  if (glm::length(_velocity) < RestingSpeed) _velocity = Vector2(0.0f);
}

void ScrollRect::ApplyScroll(Vector2 wanted) {
  const Vector2 clamped = glm::clamp(wanted, Vector2(0.0f), MaxScroll());
  // At an edge, or with no movement, the content is not placed again.
  if (clamped == _scroll) return;
  _scroll = clamped;
  RectTransform* viewport = Viewport();
  RectTransform* content = ContentRect();
  if (viewport == nullptr || content == nullptr) return;
  // The content moves now, and its rows with it, so taps later in this frame meet them where
  // they are drawn. Their layout inside the content is unchanged: nothing below is laid out.
  const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  PlaceContent(*content, viewport->Rect(), scale);
}

// No Update sees the pointer lift while disabled, so a kept one would block new presses later. The
// scroll itself stays.
void ScrollRect::OnDisable() {
  _pointer.reset();
  _dragging = false;
  _velocity = Vector2(0.0f);
}

RectTransform* ScrollRect::Viewport() const { return GetComponent<RectTransform>(); }

RectTransform* ScrollRect::ContentRect() const {
  GameObject* content = Content.Get();
  return content != nullptr ? content->GetComponent<RectTransform>() : nullptr;
}

void ScrollRect::VisitFields(FieldVisitor& visitor) {
  Reference(visitor, "content", Content);
  visitor.Field("vertical", Vertical);
  visitor.Field("horizontal", Horizontal);
  visitor.Field("inertia", Inertia);
  visitor.Field("decelerationRate", DecelerationRate);
  visitor.Field("wheelStep", WheelStep);
  visitor.Field("dragThreshold", DragThreshold);
}

}  // namespace engine::ui
