/*
 * Draws one prop slot and passes its taps on to whoever owns it. Init and ClearData set the entry,
 * icon and count, and both go through SetClicked, which keeps the flag and the two backgrounds in
 * agreement. The slot does not select itself on a tap; its listener decides and calls SetClicked.
 */
#include "game/ui/BagItem_UI.h"

#include "game/data/MyCommonData.h"
#include "game/input/MyItemButton_UI.h"
#include "game/ui/PanelText.h"

namespace game {

void BagItem_UI::SetClicked(bool clicked) {
  _clicked = clicked;
  UpdateShowState();
}

void BagItem_UI::Init(const PropNode& propNode) {
  // Looked up first, so an unknown prop throws before the slot has changed.
  const MyCommonData::PropData& prop = MyCommonData::PropID_PropData_Dic().At(propNode.PropID);
  ThePropNode = propNode;
  SetClicked(false);
  PanelText::SetSprite(itemImage.Get(), prop.SpritePath);
  PanelText::SetNumber(text.Get(), propNode.Count);
}

void BagItem_UI::ClearData() {
  ThePropNode.reset();
  SetClicked(false);
  PanelText::SetSprite(itemImage.Get(), {});
  PanelText::SetText(text.Get(), {});
}

// Exactly one background is on at a time, as far as both are set.
void BagItem_UI::UpdateShowState() {
  if (clickedBGObj) clickedBGObj->SetActive(_clicked);
  if (normalBGObj) normalBGObj->SetActive(!_clicked);
}

// A reused slot must not come back still marked from its last use.
void BagItem_UI::OnEnable() { SetClicked(false); }

void BagItem_UI::Start() {
  if (auto* button = GetGameObject().GetComponent<MyItemButton_UI>()) {
    button->OnItemButtonClicked.Add<&BagItem_UI::OnItemButtonClicked>(this);
  }
}

void BagItem_UI::OnDestroy() {
  if (auto* button = GetGameObject().GetComponent<MyItemButton_UI>()) {
    button->OnItemButtonClicked.Remove<&BagItem_UI::OnItemButtonClicked>(this);
  }
}

void BagItem_UI::OnItemButtonClicked() { OnClicked.Invoke(this); }

void BagItem_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "clickedBGObj", clickedBGObj);
  engine::Reference(visitor, "normalBGObj", normalBGObj);
  engine::Reference(visitor, "itemImage", itemImage);
  engine::Reference(visitor, "text", text);
}

}  // namespace game
