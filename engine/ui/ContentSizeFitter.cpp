/*
 * Asks the layout group on the same object for its preferred size and writes the chosen axes into
 * the RectTransform, passing the present size because a grid's height can depend on its width.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::Fit() {
  if (!Enabled() || (!FitWidth && !FitHeight)) return;
  RectTransform* rect = GetComponent<RectTransform>();
  LayoutGroup* group = LayoutGroup::On(GetGameObject());
  if (rect == nullptr || group == nullptr) return;
  const Vector2 preferred = group->PreferredSize(rect->Size);
  if (FitWidth) rect->Size.x = preferred.x;
  if (FitHeight) rect->Size.y = preferred.y;
}

}  // namespace engine::ui
