#pragma once
// Stops taps from reaching what the canvas draws beneath it. While its object is active and
// visible (the alpha of its canvas groups above 0), a pointer inside its rectangle, where no
// mask clips it, belongs to this element, its children and what is drawn over it; every tap
// control (buttons, scroll views, the joystick, the focus frame) asks IsCovered before it
// takes a pointer. A modal panel carries one on its full-screen backdrop. The blockers that
// count are taken once a frame, when the frame's input is fixed (UiLayoutSystem's LayOutUi):
// a panel that a tap opens or closes during the frame's hooks changes nothing for the taps of
// that frame, whatever order the controls run in.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/PixelRect.h"

namespace engine::ui {

class TapBlocker : public Component {
  ENGINE_COMPONENT(TapBlocker)

 public:
  // Whether a blocker of this frame, drawn over `element`, covers `point` (screen pixels).
  static bool IsCovered(const GameObject& element, Vector2 point);
  // Whether a blocker of this frame is drawn beneath `element` (a modal panel lies under it).
  static bool AnyBeneath(const GameObject& element);
  // Takes the frame's blockers: the enabled ones that are visible, with their rectangles.
  static void TakeFrameBlockers();
  static void ResetForTests() { _frame.clear(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Cover {
    Weak<const GameObject> Element;
    PixelRect Area;
  };

  static inline std::vector<TapBlocker*> _enabled;
  static inline std::vector<Cover> _frame;
};

}  // namespace engine::ui
