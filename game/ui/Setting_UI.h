#pragma once
// The settings panel opened from the control layer: save (then close, so the save's tip shows
// over the running map), quit (close first, then leave the application) or close. One per
// scene, published in Instance; its close turns the control layer back on. The close button
// is the panel's shared one, which hides it as OnCloseButtonClicked does.

#include "engine/core/Weak.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/Panel_UI.h"

namespace game {

class Setting_UI : public PanelOf<Setting_UI> {
  ENGINE_COMPONENT(Setting_UI)

 public:
  Setting_UI() = default;
  Setting_UI(const Setting_UI& other)
      : PanelOf<Setting_UI>(other), _myItemButton_UI_Save(other._myItemButton_UI_Save), _myItemButton_UI_Quit(other._myItemButton_UI_Quit) {}

  void OnSaveButtonClicked();
  void OnQuitButtonClicked();
  void OnCloseButtonClicked() { Hide(); }

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Weak<MyItemButton_UI> _myItemButton_UI_Save;
  engine::Weak<MyItemButton_UI> _myItemButton_UI_Quit;
};

}  // namespace game
