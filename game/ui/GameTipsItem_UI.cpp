#include "game/ui/GameTipsItem_UI.h"

#include "game/data/MyCommonData.h"

namespace game {

void GameTipsItem_UI::Init(int propID, const std::string& textString, int disappearanceTime) {
  TheMyCoolingTime = MyCoolingTime(static_cast<float>(disappearanceTime));
  if (engine::ui::Image* image = icon.Get()) {
    image->GetGameObject().SetActive(true);
    const auto& prop = MyCommonData::PropID_PropData_Dic().At(propID);
    image->Sprite = prop.SpritePath;
  }
  SetText(textString);
}

void GameTipsItem_UI::Init(const std::string& textString, int disappearanceTime) {
  TheMyCoolingTime = MyCoolingTime(static_cast<float>(disappearanceTime));
  if (engine::ui::Image* image = icon.Get()) image->GetGameObject().SetActive(false);
  SetText(textString);
}

void GameTipsItem_UI::SetText(const std::string& textString) {
  if (engine::ui::Text* label = text.Get()) label->SetText(textString);
}

void GameTipsItem_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "icon", icon);
  engine::Reference(visitor, "text", text);
}

}  // namespace game
