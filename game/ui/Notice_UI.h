#pragma once
// The yes/no question: content, a cancel button and a confirm button that can be held back for
// whole seconds, counting down on its label. One per scene, published in Instance; the game
// manager deactivates it at start-up and the start panel opens it. Counts in its UI update
// handler, registered while enabled.

#include <functional>
#include <string>

#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/base/MyCoolingTime.h"
#include "game/base/MyEvents.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/Panel_UI.h"

namespace game {

class Notice_UI : public PanelOf<Notice_UI> {
  ENGINE_COMPONENT(Notice_UI)

 public:
  using Callback = std::function<void()>;

  Notice_UI() = default;
  // A copy keeps the scene references only; callbacks and the countdown belong to the original.
  Notice_UI(const Notice_UI& other)
      : PanelOf<Notice_UI>(other),
        glyphcard_ConfirmButton(other.glyphcard_ConfirmButton),
        glyphcard_CancelButton(other.glyphcard_CancelButton),
        glyphcard_Content(other.glyphcard_Content),
        myItemButton_UI_Confirm(other.myItemButton_UI_Confirm),
        myItemButton_UI_Cancel(other.myItemButton_UI_Cancel) {}

  engine::Weak<engine::ui::Text> glyphcard_ConfirmButton;
  engine::Weak<engine::ui::Text> glyphcard_CancelButton;
  engine::Weak<engine::ui::Text> glyphcard_Content;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Confirm;
  engine::Weak<MyItemButton_UI> myItemButton_UI_Cancel;
  // Replaced by each Show; either may be empty.
  Callback OnConfirmButtonClicked;
  Callback OnCancelButtonClicked;

  using Panel_UI::Show;
  // Opens the question; confirm is refused for `confirmButtonWaitTime` whole seconds.
  void Show(std::string contentString, std::string confirmString, const std::string& cancelString,
            Callback onConfirmButtonClicked, Callback onCancelButtonClicked, int confirmButtonWaitTime);

  // Ignored while the countdown runs; otherwise closes, then runs the confirm callback.
  void OnConfirm();
  // Never held back: closes, then runs the cancel callback.
  void OnCancel();

  int ConfirmButtonWaitTime() const { return _confirmButtonWaitTime; }

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnUIUpdate(MyEvents::Objs objs);
  static void SetLabel(engine::Weak<engine::ui::Text>& label, std::string text);

  MyCoolingTime _myCoolingTime{1.0f};
  int _confirmButtonWaitTime = 0;
  std::string _confrimButtonText;
};

}  // namespace game
