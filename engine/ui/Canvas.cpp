/*
 * Fits a UI tree to the screen: a new size or enabling the canvas runs Layout, which places the
 * canvas itself and then the elements below it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
void Canvas::SetScreenSize(Vector2 size) {
  if (size == _screenSize) return;
  _screenSize = size;
  if (IsActiveAndEnabled()) Layout();
}

float Canvas::ScaleFactor() const {
  // A 1080-pixel-high screen over a reference of 720 gives 1.5, and a PlayerScale of 1.2 makes
  // that 1.8.
  const float fitted = ReferenceHeight > 0.0f ? _screenSize.y / ReferenceHeight : UiScale;
  return fitted * PlayerScale;
}

void Canvas::Layout() {
  const PixelRect screen = ScreenRect();
  // The canvas's own rectangle is the screen whatever its anchors say.
  if (RectTransform* own = GetComponent<RectTransform>()) own->PlaceAt(screen);
  LayoutPass::LayOutBelow(GetGameObject(), screen, ScaleFactor());
}

void Canvas::VisitFields(FieldVisitor& visitor) {
  visitor.Field("uiScale", UiScale);
  visitor.Field("referenceHeight", ReferenceHeight);
}

void Canvas::OnEnable() {
  _enabled.push_back(this);
  // Read before Layout, so the first pass does not use the default size.
  _screenSize = input::Input::ScreenSize();
  Layout();
}

void Canvas::OnDisable() { std::erase(_enabled, this); }

}  // namespace engine::ui
