#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutStats.h"

namespace engine::ui {

void RectTransform::Layout() {
  if (Canvas* canvas = GetComponent<Canvas>()) {
    canvas->Layout();
    return;
  }
  // An arranged element moves with its siblings, so its parent lays them all out.
  if (RectTransform* parent = LayoutPass::ArrangingParent(GetGameObject())) {
    parent->Layout();
    return;
  }
  PixelRect parent;
  float scale = 1.0f;
  FindFrame(parent, scale);
  LayoutPass::LayOutElement(*this, parent, scale);
}

PixelRect RectTransform::Compute(const PixelRect& parent, float scale) const {
  const Vector2 anchorMiddle = (AnchorMin + AnchorMax) * 0.5f;
  PixelRect rect;
  rect.Centre = parent.Centre + parent.Size * (anchorMiddle - 0.5f) + Offset * scale;
  rect.Size = parent.Size * (AnchorMax - AnchorMin) + Size * scale;
  return rect;
}

Vector2 RectTransform::Centre() const {
  const Vector3 position = GetTransform().Position();
  return Vector2(position.x, position.y);
}

void RectTransform::Place(const PixelRect& parent, float scale) {
  PlacedFrom inputs{parent.Size, Centre() - parent.Centre, scale, AnchorMin, AnchorMax, Offset, Size};
  if (_placed && inputs == _placedFrom) return;
  PlaceAt(Compute(parent, scale));
  inputs.Lead = Centre() - parent.Centre;
  _placedFrom = inputs;
  _placed = true;
}

void RectTransform::PlaceAt(const PixelRect& rect) {
  Transform& transform = GetTransform();
  const Vector3 target(rect.Centre, 0.0f);
  const PixelRect before = Rect();
  // Only a real change touches the transform, so a still layout costs no matrix updates.
  if (transform.Position() != target) transform.SetPosition(target);
  _size = rect.Size;
  if (Rect() != before) LayoutStats::CountPlacement();
  // Placed by someone other than Place: the next Place computes afresh.
  _placed = false;
}

void RectTransform::FindFrame(PixelRect& parent, float& scale) const {
  const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
  if (canvas == nullptr) canvas = Canvas::Main();
  scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  parent = canvas != nullptr ? canvas->ScreenRect() : PixelRect{Vector2(640.0f, 360.0f), Vector2(1280.0f, 720.0f)};
  for (const GameObject* up = GetGameObject().Parent(); up != nullptr; up = up->Parent()) {
    if (const RectTransform* rect = up->GetComponent<RectTransform>()) {
      parent = rect->Rect();
      return;
    }
    if (up->GetComponent<Canvas>() != nullptr) return;
  }
}

void RectTransform::VisitFields(FieldVisitor& visitor) {
  visitor.Field("anchorMin", AnchorMin);
  visitor.Field("anchorMax", AnchorMax);
  visitor.Field("offset", Offset);
  visitor.Field("size", Size);
}

void RectTransform::OnEnable() {
  if (GetComponent<Canvas>() != nullptr) return;  // the canvas places its own element
  // A row that appears in a list takes its place among its siblings at once.
  if (RectTransform* parent = LayoutPass::ArrangingParent(GetGameObject())) {
    parent->Layout();
    return;
  }
  PixelRect parent;
  float scale = 1.0f;
  FindFrame(parent, scale);
  Place(parent, scale);
}

}  // namespace engine::ui
