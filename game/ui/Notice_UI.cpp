/*
 * Asks a question whose confirm button may open only after a countdown. Show activates the panel,
 * which registers the update handler, and then sets labels, callbacks and count; each update feeds
 * the timer until the count is 0 and the confirm text replaces the number. Both answers deactivate
 * the object directly rather than through Hide, so OnClose does not run for them.
 */
#include "game/ui/Notice_UI.h"

#include <utility>

namespace game {

void Notice_UI::Show(std::string contentString, std::string confirmString, const std::string& cancelString,
                     Callback onConfirmButtonClicked, Callback onCancelButtonClicked, int confirmButtonWaitTime) {
  Panel_UI::Show();
  _confrimButtonText = std::move(confirmString);
  // The confirm label starts as a number even for a wait of 0; the next update swaps in the
  // confirm text.
  SetLabel(glyphcard_ConfirmButton, std::to_string(confirmButtonWaitTime));
  SetLabel(glyphcard_CancelButton, cancelString);
  SetLabel(glyphcard_Content, std::move(contentString));
  _confirmButtonWaitTime = confirmButtonWaitTime;
  OnConfirmButtonClicked = std::move(onConfirmButtonClicked);
  OnCancelButtonClicked = std::move(onCancelButtonClicked);
  // A fresh timer, so time gathered during an earlier question does not shorten the first second.
  _myCoolingTime = MyCoolingTime(1.0f);
}

void Notice_UI::OnConfirm() {
  // Only exactly 0 lets confirm through and the count only goes down, so Show needs a wait of 0 or
  // more.
  if (_confirmButtonWaitTime != 0) return;
  GetGameObject().SetActive(false);
  // The callback may open the notice again, which replaces it; run a copy.
  if (Callback callback = OnConfirmButtonClicked) callback();
}

void Notice_UI::OnCancel() {
  GetGameObject().SetActive(false);
  // Closed first and run from a copy, as in OnConfirm, so a callback that opens a new question
  // leaves it open.
  if (Callback callback = OnCancelButtonClicked) callback();
}

void Notice_UI::OnUIUpdate(MyEvents::Objs objs) {
  const float deltaTime = MyEvents::SingleFloat(objs);
  if (_confirmButtonWaitTime == 0) {
    SetLabel(glyphcard_ConfirmButton, _confrimButtonText);
    return;
  }
  if (!_myCoolingTime.AddDeltaTime(deltaTime)) return;
  // A long frame lowers the count by one only: the time beyond the second is dropped.
  _myCoolingTime.Reset();
  --_confirmButtonWaitTime;
  // A wait of 2 shows "2", "1", "0", then the confirm text one update later; confirm is already
  // accepted at "0".
  SetLabel(glyphcard_ConfirmButton, std::to_string(_confirmButtonWaitTime));
}

void Notice_UI::SetLabel(engine::Weak<engine::ui::Text>& label, std::string text) {
  // Comparing first matters because the update handler sets the confirm text again on every update
  // once the count is 0.
  if (label && label->GetText() != text) label->SetText(std::move(text));
}

void Notice_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "glyphcard_ConfirmButton", glyphcard_ConfirmButton);
  engine::Reference(visitor, "glyphcard_CancelButton", glyphcard_CancelButton);
  engine::Reference(visitor, "glyphcard_Content", glyphcard_Content);
  engine::Reference(visitor, "myItemButton_UI_Confirm", myItemButton_UI_Confirm);
  engine::Reference(visitor, "myItemButton_UI_Cancel", myItemButton_UI_Cancel);
  VisitPanelFields(visitor);
}

void Notice_UI::OnEnable() {
  Panel_UI::OnEnable();
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Notice_UI::OnUIUpdate>(this));
}

void Notice_UI::OnDisable() {
  // The binding must name the same method and object as in OnEnable to match it.
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&Notice_UI::OnUIUpdate>(this));
}

void Notice_UI::Start() {
  Panel_UI::Start();
  if (myItemButton_UI_Confirm) myItemButton_UI_Confirm->OnItemButtonClicked.Add<&Notice_UI::OnConfirm>(this);
  if (myItemButton_UI_Cancel) myItemButton_UI_Cancel->OnItemButtonClicked.Add<&Notice_UI::OnCancel>(this);
}

void Notice_UI::OnDestroy() {
  if (myItemButton_UI_Confirm) myItemButton_UI_Confirm->OnItemButtonClicked.Remove<&Notice_UI::OnConfirm>(this);
  if (myItemButton_UI_Cancel) myItemButton_UI_Cancel->OnItemButtonClicked.Remove<&Notice_UI::OnCancel>(this);
  Panel_UI::OnDestroy();
}

}  // namespace game
