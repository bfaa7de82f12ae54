/*
 * Multiplies fade alphas from an object up to its root, so 0.5 on a child and 0.5 on its parent
 * give 0.25.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
    for (const auto& component : up->Components()) {
      if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && !group->IsDestroying()) {
        alpha *= group->Alpha;
      }
    }
  }
  return alpha;
}

}  // namespace engine::ui
