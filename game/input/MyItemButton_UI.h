#pragma once
// The tap button of the whole game (panel buttons, tappable list rows, the on-screen bag,
// ally and settings buttons): a finger or the mouse lifted inside its rectangle, less than
// 50 pixels from where it went down, runs OnItemButtonClicked, at most once per frame; a lift
// clipped away by a RectMask above it, under a TapBlocker drawn over it (a modal panel), or of a
// finger a scroll view took for a drag, is no tap. Lives
// on a UI element; works in its OnUIUpdate handler, registered while enabled, so a button on
// a hidden panel never fires.

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/ui/RectTransform.h"
#include "game/base/CallbackList.h"
#include "game/base/MyEvents.h"

namespace game {

class MyItemButton_UI : public engine::Component {
  ENGINE_COMPONENT(MyItemButton_UI)

 public:
  // A lift farther than this from the down point is a drag, not a tap.
  static constexpr float MaxTapTravel = 50.0f;

  MyItemButton_UI() = default;

  // A panel's close button ("closesPanel"): the game pad's B taps it while it is shown.
  bool ClosesPanel = false;

  void VisitFields(engine::FieldVisitor& visitor) override { visitor.Field("closesPanel", ClosesPanel); }

  // Handlers without arguments, run once per recognised tap.
  CallbackList<> OnItemButtonClicked;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUIUpdate(MyEvents::Objs objs);
  engine::ui::RectTransform* TheRectTransform();

  engine::Uncopied<engine::Weak<engine::ui::RectTransform>> _rectTransform;
};

}  // namespace game
