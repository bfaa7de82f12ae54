#pragma once
// Keeps the UI laid out for the current window: at the LayOutUi stage, after the input
// system has published the frame's screen size, it hands that size to every enabled canvas
// and lays each one out, so every Update of the frame reads fresh element positions; at the
// Render stage, registered before the renderer, it lays the canvases out once more, so a row
// or tip added during the frame's hooks is drawn in its place in that same frame. It also
// lets go of the drag claims of pointers lifted last frame and takes the frame's tap blockers. Owned by the run's set-up;
// register it after the InputSystem and before the renderer.

#include "engine/base/FrameSystem.h"

namespace engine::ui {

class UiLayoutSystem final : public FrameSystem {
 public:
  void LayOutUi() override;
  void Render(const Scene& scene) override;

  // Lays out every enabled canvas; only what changed is computed again.
  static void LayOutCanvases();
};

}  // namespace engine::ui
