#pragma once
// The full-screen black image that fades the view out and in around every map change: its
// canvas group's alpha is the fade (0 clear, 1 black). One per scene, always active, published
// in Instance. The TapBlocker the scene puts beside it holds every tap while it is not fully
// clear.

#include "engine/core/Weak.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/Panel_UI.h"

namespace game {

class BlackScreen_UI : public PanelOf<BlackScreen_UI> {
  ENGINE_COMPONENT(BlackScreen_UI)

 public:
  static constexpr int FadeFrames = 10;

  BlackScreen_UI() = default;
  BlackScreen_UI(const BlackScreen_UI& other) : PanelOf<BlackScreen_UI>(other) {}

  float Alpha();
  // Starts a fade that ends exactly on `target` on the 10th frame after this one. A fade
  // already running is not stopped: both add their steps, each ends on its own target.
  void ChangeAlpha(float target);

  void VisitFields(engine::FieldVisitor& visitor) override { VisitPanelFields(visitor); }

 private:
  engine::ui::CanvasGroup& Group();
  engine::Task Fade(float target);

  engine::Weak<engine::ui::CanvasGroup> _canvasGroup;
};

}  // namespace game
