#pragma once
// Which of two UI elements the canvas draws later: canvases in the order they were enabled,
// and inside one canvas the hierarchy order, a parent before its children and a child before
// its next sibling. Tap blocking asks it, so a tap goes to what the player sees on top.

#include "engine/core/GameObject.h"

namespace engine::ui {

class DrawOrder {
 public:
  DrawOrder() = delete;

  // True when `upper` is drawn after `lower` and is not part of it: an ancestor of `lower`
  // is drawn before it, a descendant belongs to it, and an element never covers itself.
  static bool DrawsOver(const GameObject& upper, const GameObject& lower);
};

}  // namespace engine::ui
