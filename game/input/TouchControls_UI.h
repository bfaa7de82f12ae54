#pragma once
// Fades an on-screen touch control (the joystick, an action button) out while a game pad is
// in use and back in on the next touch or click, so a pad player sees the battle, not buttons
// they never press; sizes it by the player's control size, around the corner it is anchored to. Works through
// the CanvasGroup on its own object (added when missing) and leaves every control enabled, so
// the joystick and the action buttons keep passing the pad's orders on to the hero. Lives on
// the joystick and on each action button (not the menu buttons, which the pad's focus
// frame works); works in its OnUIUpdate handler, registered while enabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/MyEvents.h"

namespace game {

class TouchControls_UI : public engine::Component {
  ENGINE_COMPONENT(TouchControls_UI)

 public:
  TouchControls_UI() = default;

  // How opaque this control is while shown ("opacity"), times the player's setting.
  float Opacity = 1.0f;
  // The player's on-screen control opacity (0..1), set from the settings at start-up.
  static inline float PlayerOpacity = 1.0f;
  // The player's on-screen control size, times the scene's size and distance from the anchor
  // (and its fixed-size children's sizes, the joystick's knob), so the controls grow apart.
  static inline float PlayerSize = 1.0f;

  bool PadInUse() const { return _padInUse; }

  void VisitFields(engine::FieldVisitor& visitor) override { visitor.Field("opacity", Opacity); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUIUpdate(MyEvents::Objs objs);
  void FollowLastDevice();
  void FollowPlayerSize();
  engine::ui::CanvasGroup& Group();

  bool _padInUse = false;
  float _appliedSize = 1.0f;
  // The scene's size and offset of this control, then the sizes of its point-anchored children.
  engine::Uncopied<std::vector<engine::Vector2>> _sceneShape;
  engine::Uncopied<engine::Weak<engine::ui::CanvasGroup>> _group;
};

}  // namespace game
