#pragma once
// Fades a whole subtree of the UI: the alpha of every group on an element and its ancestors
// multiplies into what the renderer draws (the black screen's fade is one). Lives on any UI
// object; read by the renderer each frame.

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)

 public:
  float Alpha = 1.0f;  // "alpha", 0 clear .. 1 opaque

  // The product of the alphas of the groups on `object` and its ancestors (1 without any).
  static float EffectiveAlpha(const GameObject& object);

  void VisitFields(FieldVisitor& visitor) override { visitor.Field("alpha", Alpha); }
};

}  // namespace engine::ui
