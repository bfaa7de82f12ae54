#pragma once
// The hero's state bar: portrait of his current level, hit points as "hp/max" and a health bar
// that slides out of its box as he loses hit points. Redraws from the saved game's hero record
// in its UI update handler, registered while enabled; with no game loaded it changes nothing.
// One per scene; the game manager shows it at start-up.

#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/MyEvents.h"
#include "game/ui/Panel_UI.h"

namespace game {

class PlayerState_UI : public PanelOf<PlayerState_UI> {
  ENGINE_COMPONENT(PlayerState_UI)

 public:
  engine::Weak<engine::ui::RectTransform> rectTransform_HPBarBox;
  engine::Weak<engine::ui::RectTransform> rectTransform_HPBar;
  engine::Weak<engine::ui::Text> _glyphpane_HP;
  engine::Weak<engine::ui::Image> image_HeadIcon;

  void Redraw();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUIUpdate(MyEvents::Objs /*objs*/) { Redraw(); }
};

}  // namespace game
