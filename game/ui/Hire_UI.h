#pragma once
// The hire panel: one row per hire offer in table order and the hero's money at the top; a tap
// on a row tries to hire one ally of that kind and every row is redrawn. One per scene; the
// game manager opens it while the hero stands at the hire office. The first Show fills the
// rows from the pool; later shows only redraw them.

#include <cstddef>

#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/HireItem_UI.h"
#include "game/ui/Panel_UI.h"
#include "game/ui/PooledRows.h"

namespace game {

class Hire_UI : public PanelOf<Hire_UI> {
  ENGINE_COMPONENT(Hire_UI)

 public:
  static constexpr const char* RowTemplateKey = "HireItem_UI";

  engine::Weak<engine::GameObject> contentTransform;
  engine::Weak<engine::ui::Image> moneyIcon_Image;
  engine::Weak<engine::ui::Text> moneyCount_Glyphpane;

  std::size_t RowCount() const { return _hireItem_UIList.Count(); }
  HireItem_UI& Row(std::size_t index) const { return _hireItem_UIList.At(index); }

  void RefreshItemsData();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  bool HasFill() const override { return true; }
  engine::Task Fill() override;

 private:
  void OnHireButtonClicked() { RefreshItemsData(); }

  PooledRows<HireItem_UI> _hireItem_UIList{RowTemplateKey};
};

}  // namespace game
