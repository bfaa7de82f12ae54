/*
 * Moves a game-pad focus among the UI elements that registered themselves, taps the focused one
 * and draws a frame around it. Each Step first lets pointer input hide the frame and drops a focus
 * that is no longer usable; then the d-pad picks a first element or the nearest one ahead, A and B
 * act, and the frame is placed. The targets, the focus and its visibility are static, while the
 * frame object belongs to one navigator. The focus is null or an element still in the registry,
 * and the later steps rely on that.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TapBlocker.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {

using input::PadButton;

constexpr const char* FrameName = "FocusFrame";
constexpr float FrameMargin = 6.0f;   // pixels around the focused element
constexpr float FrameWidth = 4.0f;
const Color FrameColor{1.0f, 0.85f, 0.2f, 1.0f};

// The d-pad's direction this frame (zero: none pressed).
Vector2 DpadDirection(const input::PadState& pad) {
  // Several directions pressed at once resolve in this order, so up wins over the rest and Move
  // never gets a diagonal.
  if (pad.Pressed(PadButton::DpadUp)) return {0.0f, 1.0f};
  if (pad.Pressed(PadButton::DpadDown)) return {0.0f, -1.0f};
  if (pad.Pressed(PadButton::DpadLeft)) return {-1.0f, 0.0f};
  if (pad.Pressed(PadButton::DpadRight)) return {1.0f, 0.0f};
  return Vector2(0.0f);
}

}  // namespace

FocusNavigator::~FocusNavigator() {
  // The frame hangs under the canvas, not under this navigator, so it would stay on screen if it
  // were not hidden here.
  if (GameObject* frame = _frameObject.Get()) frame->SetActive(false);
}

void FocusNavigator::Register(Component& target, Activate activate, bool closesPanel) {
  // Updating in place keeps the target's position in the list, which decides the close button that
  // PressB finds first.
  if (Target* known = Find(&target)) {
    *known = Target{&target, activate, closesPanel};
    return;
  }
  _targets.push_back(Target{&target, activate, closesPanel});
}

void FocusNavigator::Unregister(Component& target) {
  std::erase_if(_targets, [&target](const Target& known) { return known.Element == &target; });
  // Step looks the focus up in the registry and uses the result directly, so the focus has to go
  // together with its registration.
  if (_focused == &target) _focused = nullptr;
}

void FocusNavigator::ResetForTests() {
  _targets.clear();
  _focused = nullptr;
  _frameVisible = false;
  _backHandler = nullptr;
}

FocusNavigator::Target* FocusNavigator::Find(const Component* element) {
  for (Target& target : _targets) {
    if (target.Element == element) return &target;
  }
  return nullptr;
}

// Only the centre is tested for cover, so a partly covered element stays usable. Clipping by a
// RectMask is not checked here: the focus may go to a row scrolled out of view, which
// ScrollIntoView then brings in.
bool FocusNavigator::Usable(const Target& target) {
  const GameObject& object = target.Element->GetGameObject();
  if (!target.Element->IsActiveAndEnabled() || !object.ActiveInHierarchy()) return false;
  // A button under a modal panel cannot be tapped, so the focus frame does not go there either.
  const PixelRect rect = RectOf(*target.Element);
  return !rect.IsEmpty() && !TapBlocker::IsCovered(object, rect.Centre);
}

PixelRect FocusNavigator::RectOf(const Component& element) {
  const auto* rect = element.GetGameObject().GetComponent<RectTransform>();
  return rect != nullptr ? rect->Rect() : PixelRect{};
}

void FocusNavigator::LayOutUi() { Step(input::Input::Current()); }

void FocusNavigator::Step(const input::InputFrame& frame) {
  FollowPointers(frame);
  if (_focused != nullptr && !Usable(*Find(_focused))) _focused = nullptr;
  const Vector2 direction = DpadDirection(frame.Pad);
  // Comes after FollowPointers, so a d-pad press shows the frame even when a touch arrives in the
  // same frame. A focus kept while the frame was hidden is the starting point of the move.
  if (direction != Vector2(0.0f)) {
    _frameVisible = true;
    if (_focused == nullptr) {
      FocusFirst();
    } else {
      Move(direction);
    }
  }
  if (FrameVisible()) {
    ScrollIntoView();
    // A needs a visible frame, while B works without one. The tap may unregister the focused
    // element, so DrawFrame asks FrameVisible again.
    if (frame.Pad.Pressed(PadButton::A)) PressA();
  }
  if (frame.Pad.Pressed(PadButton::B)) PressB();
  DrawFrame();
}

// A touch, a click or the steering stick means the player is not pointing with the pad.
void FocusNavigator::FollowPointers(const input::InputFrame& frame) {
  if (!frame.Touches.empty() || frame.Mouse.Down || frame.Pad.LeftStick != Vector2(0.0f)) _frameVisible = false;
}

// The top-left usable element: where reading starts.
void FocusNavigator::FocusFirst() {
  float best = std::numeric_limits<float>::max();
  for (const Target& target : _targets) {
    if (!Usable(target)) continue;
    const PixelRect rect = RectOf(*target.Element);
    // The lowest score wins, and height counts four times as much as x: a centre at (400, 700)
    // scores -2400 and beats one at (100, 600) with -2300.
    const float score = rect.Centre.x - rect.Centre.y * 4.0f;
    if (score < best) {
      best = score;
      _focused = target.Element;
    }
  }
}

// The nearest usable element ahead in `direction`, sideways distance counting double.
void FocusNavigator::Move(Vector2 direction) {
  const Vector2 from = RectOf(*_focused).Centre;
  const Vector2 side(direction.y, -direction.x);
  Component* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Target& target : _targets) {
    if (target.Element == _focused || !Usable(target)) continue;
    const Vector2 offset = RectOf(*target.Element).Centre - from;
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    // Elements level with the focused one or behind it are no candidates; with none ahead the
    // focus stays where it is.
    if (ahead <= 0.5f) continue;
    // Moving right, an element 100 pixels straight ahead scores 100 and beats one 60 ahead and 30
    // to the side, which scores 120.
    const float score = ahead + 2.0f * std::abs(offset.x * side.x + offset.y * side.y);
    if (score < bestScore) {
      bestScore = score;
      best = target.Element;
    }
  }
  if (best != nullptr) _focused = best;
}

void FocusNavigator::PressA() {
  Target* target = Find(_focused);
  if (target != nullptr && target->Tap != nullptr) target->Tap(*target->Element);
}

void FocusNavigator::PressB() {
  // A handler that closed something uses up the press, so one press does not also tap a close
  // button.
  if (_backHandler != nullptr && _backHandler()) return;
  for (const Target& target : _targets) {
    if (!target.ClosesPanel || !Usable(target) || target.Tap == nullptr) continue;
    target.Tap(*target.Element);
    // Stops at the first match, also because the tap may have changed the list being looped over.
    return;
  }
}

// Each scroll view above the focused element scrolls just enough to show it whole.
void FocusNavigator::ScrollIntoView() {
  const PixelRect focused = RectOf(*_focused);
  for (GameObject* object = _focused->GetGameObject().Parent(); object != nullptr; object = object->Parent()) {
    auto* scroll = object->GetComponent<ScrollRect>();
    const auto* viewportRect = object->GetComponent<RectTransform>();
    if (scroll == nullptr || viewportRect == nullptr) continue;
    const PixelRect viewport = viewportRect->Rect();
    Vector2 shift(0.0f);
    // Scroll y grows downwards: content below the viewport needs a larger scroll.
    if (focused.Min().y < viewport.Min().y) shift.y = viewport.Min().y - focused.Min().y;
    // Replaces the shift above when both edges stick out, so an element taller than the viewport
    // shows its top. The x checks favour the left edge in the same way.
    if (focused.Max().y > viewport.Max().y) shift.y = viewport.Max().y - focused.Max().y;
    if (focused.Max().x > viewport.Max().x) shift.x = focused.Max().x - viewport.Max().x;
    if (focused.Min().x < viewport.Min().x) shift.x = focused.Min().x - viewport.Min().x;
    if (shift != Vector2(0.0f)) scroll->SetScrollPosition(scroll->ScrollPosition() + shift);
  }
}

// Four thin bars around the focused element, under the main canvas, drawn over everything.
void FocusNavigator::DrawFrame() {
  GameObject* frame = _frameObject.Get();
  Canvas* canvas = Canvas::Main();
  if (frame == nullptr) {
    // The frame object is made only when it first has to show, and later calls switch it on and
    // off.
    if (!FrameVisible() || canvas == nullptr) return;
    frame = &canvas->GetGameObject().CreateChild(FrameName);
    frame->AddComponent<RectTransform>();
    for (const char* edge : {"Top", "Bottom", "Left", "Right"}) {
      GameObject& bar = frame->CreateChild(edge);
      bar.AddComponent<RectTransform>();
      bar.AddComponent<Image>().TintColor = FrameColor;
    }
    _frameObject = frame;
  }
  frame->SetActive(FrameVisible());
  if (!FrameVisible()) return;
  const PixelRect focused = RectOf(*_focused);
  const PixelRect outer{focused.Centre, focused.Size + Vector2(2.0f * FrameMargin)};
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  // The bars are 6 pixels thick at scale 1.5 and never thinner than 2, however small the scale.
  const float width = FrameWidth * std::max(scale, 0.5f);
  const Vector2 half = outer.Size * 0.5f;
  // Each bar is centred on an edge of the outer rectangle and one bar width longer than it, so the
  // corners are filled. The order has to match the Top, Bottom, Left, Right children made above,
  // which are paired with it by index.
  const PixelRect bars[] = {
      {outer.Centre + Vector2(0.0f, half.y), Vector2(outer.Size.x + width, width)},
      {outer.Centre - Vector2(0.0f, half.y), Vector2(outer.Size.x + width, width)},
      {outer.Centre - Vector2(half.x, 0.0f), Vector2(width, outer.Size.y + width)},
      {outer.Centre + Vector2(half.x, 0.0f), Vector2(width, outer.Size.y + width)},
  };
  // Placed through anchors and offsets, so every layout pass of the frame keeps it there.
  const GameObject* parent = frame->Parent();
  const auto* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  const Vector2 screen = input::Input::ScreenSize();
  const Vector2 origin = parentRect != nullptr ? parentRect->Rect().Centre : screen * 0.5f;
  Place(*frame->GetComponent<RectTransform>(), outer, origin, scale);
  std::size_t i = 0;
  for (const auto& bar : frame->Children()) Place(*bar->GetComponent<RectTransform>(), bars[i++ % 4], outer.Centre, scale);
}

void FocusNavigator::Place(RectTransform& rect, const PixelRect& where, Vector2 parentCentre, float scale) {
  // The layout multiplies offsets and sizes by the scale, so they are stored divided by it: 112
  // pixels at scale 2 are stored as 56. A scale of 0 or less divides by 1.
  const float safeScale = scale > 0.0f ? scale : 1.0f;
  rect.AnchorMin = rect.AnchorMax = Vector2(0.5f);
  rect.Offset = (where.Centre - parentCentre) / safeScale;
  rect.Size = where.Size / safeScale;
  // Takes effect now, since the layout that would read the new offsets has already run this frame.
  rect.PlaceAt(where);
}

}  // namespace engine::ui
