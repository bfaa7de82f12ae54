#pragma once
// One hire offer: the head icon of that kind of fighter, the attack and defence an ally hired
// now would have (the hero's level, sword and shield), its price (white when affordable, red
// when not) and how many of that kind the hero already leads. A tap tries to hire, then runs
// OnHireButtonClicked. The component on the root of the pooled "HireItem_UI" template.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CallbackList.h"
#include "game/data/MyCommonData.h"
#include "game/input/MyItemButton_UI.h"

namespace game {

class HireItem_UI : public engine::Component {
  ENGINE_COMPONENT(HireItem_UI)

 public:
  engine::Weak<engine::ui::Text> attackValue;
  engine::Weak<engine::ui::Text> defenseValue;
  engine::Weak<engine::ui::Text> priceValue;
  engine::Weak<engine::ui::Text> countValue;
  engine::Weak<engine::ui::Image> headIcon;
  engine::Weak<MyItemButton_UI> myItemButton_UI;

  // Run after every hire attempt of this row, hired or refused.
  CallbackList<> OnHireButtonClicked;

  // Throws std::out_of_range when the role table has no row for the offer at the hero's level.
  void Init(const MyCommonData::HireData& hireData);
  void OnItemButtonClicked();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static int GetCountFromAllyList(const std::string& roleType);

  std::optional<MyCommonData::HireData> _hireData;
};

}  // namespace game
