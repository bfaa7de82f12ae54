#pragma once
// The bag panel: every bag entry as a slot with icon and count, in bag order, padded with empty
// slots to a multiple of five; a tap on a filled slot selects it and tells the prop's
// description as a tip, a second tap deselects it. Display only. One per scene; the game
// manager opens it from its bag button and hides it at start-up; each Show refills it once.

#include <cstddef>

#include "engine/core/Weak.h"
#include "game/ui/BagItem_UI.h"
#include "game/ui/Panel_UI.h"
#include "game/ui/PooledRows.h"

namespace game {

class Bag_UI : public PanelOf<Bag_UI> {
  ENGINE_COMPONENT(Bag_UI)

 public:
  static constexpr const char* SlotTemplateKey = "BagItem_UI";
  static constexpr int SlotsPerLine = 5;
  static constexpr int TipSeconds = 5;

  engine::Weak<engine::GameObject> contentTransform;

  // n entries take n rounded up to a multiple of five slots (0 stays 0).
  static std::size_t SlotCountFor(std::size_t entries);

  std::size_t SlotCount() const { return _bagItem_UIList.Count(); }
  BagItem_UI& Slot(std::size_t index) const { return _bagItem_UIList.At(index); }
  BagItem_UI* ClickedItem() const { return _clickedItem.Get(); }
  // True from a Show until its fill has put every slot in place.
  bool Filling() const { return _filling; }

  void OnItemButtonClicked(BagItem_UI* bagItem_UI);

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  bool HasFill() const override { return true; }
  engine::Task Fill() override;
  void OnDisable() override;

 private:
  void Attach(BagItem_UI& slot) { slot.OnClicked.Add<&Bag_UI::OnItemButtonClicked>(this); }
  void Detach(BagItem_UI& slot) { slot.OnClicked.Remove<&Bag_UI::OnItemButtonClicked>(this); }

  PooledRows<BagItem_UI> _bagItem_UIList{SlotTemplateKey, "load bag item"};
  engine::Uncopied<engine::Weak<BagItem_UI>> _clickedItem;
  engine::Uncopied<bool> _filling{false};
};

}  // namespace game
