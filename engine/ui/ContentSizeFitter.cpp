/*
 * Overwrites the element's Size on the fitted axes with what LayoutPass measures for the object's
 * children, or leaves it alone without a measurement.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::SizeElement(RectTransform& element) {
  if (!FitWidth && !FitHeight) return;
  const std::optional<Vector2> preferred = LayoutPass::MeasureChildren(GetGameObject(), element.Size);
  if (!preferred) return;
  if (FitWidth) element.Size.x = preferred->x;
  if (FitHeight) element.Size.y = preferred->y;
}

}  // namespace engine::ui
