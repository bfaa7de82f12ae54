/*
 * Redraws the hero's portrait and hit points on each UI update while enabled. Redraw reads the
 * saved hero afresh each time and looks up the portrait and maximum by his role and level, so
 * nothing here has to be told of a change.
 */
#include "game/ui/PlayerState_UI.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/ui/HealthBar.h"
#include "game/ui/PanelText.h"

namespace game {

void PlayerState_UI::OnEnable() {
  // The base step registers the panel and publishes Instance; leaving it out would hide the panel
  // from Find.
  Panel_UI::OnEnable();
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&PlayerState_UI::OnUIUpdate>(this));
}

void PlayerState_UI::OnDisable() {
  // Must name the same method and object as the Regist call in OnEnable.
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&PlayerState_UI::OnUIUpdate>(this));
}

void PlayerState_UI::Redraw() {
  const GameView* game = GameView::Instance();
  const GameData* data = game == nullptr ? nullptr : game->SavedGame();
  const bool hasHero = data != nullptr && data->PlayerData != nullptr;
  // Before a game is started (the login and start panels) there is no hero to show: a group
  // on the bar fades it out rather than showing an empty bar.
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->Alpha = hasHero ? 1.0f : 0.0f;
  if (!hasHero) return;
  const RoleData& hero = *data->PlayerData;
  const MyCommonData::RoleData& row = MyCommonData::RoleType_Level_RoleData_Dic().At(hero.RoleType).At(hero.Level);
  PanelText::SetSprite(image_HeadIcon.Get(), row.HeadIconSpritePath);
  // The text stops at 0 while the bar gets the raw value: -5 of 100 reads "0/100", and HealthBar
  // handles values below 0 itself.
  PanelText::SetFraction(_glyphpane_HP.Get(), std::max(hero.HP, 0), row.MaxHP);
  HealthBar::Place(rectTransform_HPBar.Get(), hero.HP, row.MaxHP);
}

void PlayerState_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "rectTransform_HPBarBox", rectTransform_HPBarBox);
  engine::Reference(visitor, "rectTransform_HPBar", rectTransform_HPBar);
  engine::Reference(visitor, "_glyphpane_HP", _glyphpane_HP);
  engine::Reference(visitor, "image_HeadIcon", image_HeadIcon);
}

}  // namespace game
