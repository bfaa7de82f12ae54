/*
 * Prepares a pooled tip for showing: each Init makes a new lifetime, sets the icon and replaces
 * the text. Buffers are reserved once per object, before the first text goes in.
 */
#include "game/ui/GameTipsItem_UI.h"

#include "game/data/MyCommonData.h"

namespace game {

void GameTipsItem_UI::Init(int propID, std::string_view textString, int disappearanceTime) {
  if (!_roomMade) MakeRoom();
  TheMyCoolingTime = MyCoolingTime(static_cast<float>(disappearanceTime));
  if (engine::ui::Image* image = icon.Get()) {
    // Switched on again because the same object may last have shown a text-only tip, which hides
    // the icon.
    image->GetGameObject().SetActive(true);
    const auto& prop = MyCommonData::PropID_PropData_Dic().At(propID);
    image->Sprite = prop.SpritePath;
  }
  SetText(textString);
}

void GameTipsItem_UI::Init(std::string_view textString, int disappearanceTime) {
  if (!_roomMade) MakeRoom();
  TheMyCoolingTime = MyCoolingTime(static_cast<float>(disappearanceTime));
  // Only the icon's object is hidden; its old sprite path stays until an Init with a prop replaces
  // it.
  if (engine::ui::Image* image = icon.Get()) image->GetGameObject().SetActive(false);
  SetText(textString);
}

void GameTipsItem_UI::MakeRoom() {
  // Tells both Init overloads that the room exists, so they skip this call from then on.
  _roomMade = true;
  if (engine::ui::Text* label = text.Get()) label->ReserveText(TextRoom);
  if (engine::ui::Image* image = icon.Get()) image->Sprite.reserve(SpriteRoom);
}

void GameTipsItem_UI::SetText(std::string_view textString) {
  if (engine::ui::Text* label = text.Get()) label->AssignText(textString);
}

void GameTipsItem_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "icon", icon);
  engine::Reference(visitor, "text", text);
}

}  // namespace game
