/*
 * Fills the bag panel from the saved game and handles taps on its slots. Fill matches the number
 * of pooled slots to the bag, then writes each one; Attach and Detach tie a slot's taps to
 * OnItemButtonClicked, which keeps the last tapped slot in _clickedItem.
 */
#include "game/ui/Bag_UI.h"

#include "engine/base/Log.h"
#include "game/base/GameView.h"
#include "game/base/Tips.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"

namespace game {
namespace {

const std::vector<PropNode>* SavedBag() {
  const GameView* game = GameView::Instance();
  const GameData* data = game == nullptr ? nullptr : game->SavedGame();
  return data == nullptr ? nullptr : &data->PropNodeList;
}

}  // namespace

std::size_t Bag_UI::SlotCountFor(std::size_t entries) {
  const std::size_t line = SlotsPerLine;
  // Integer division drops the remainder: 7 entries give 11 / 5 = 2 lines, so 10 slots.
  return (entries + line - 1) / line * line;
}

engine::Task Bag_UI::Fill() {
  _filling = true;
  const std::vector<PropNode>* bag = SavedBag();
  const std::size_t entries = bag == nullptr ? 0 : bag->size();
  const std::size_t wanted = SlotCountFor(entries);
  // Signed, because going from 10 slots to 5 must log -5 and not wrap.
  engine::Log::Info("{}", static_cast<long long>(wanted) - static_cast<long long>(SlotCount()));
  co_await _bagItem_UIList.Match(
      wanted, contentTransform.Get(), [this](BagItem_UI& slot) { Attach(slot); }, [this](BagItem_UI& slot) { Detach(slot); });
  // The bag as it is now: it may have changed while the slots arrived.
  bag = SavedBag();
  for (std::size_t i = 0; i < SlotCount(); ++i) {
    if (bag != nullptr && i < bag->size()) {
      Slot(i).Init((*bag)[i]);
    } else {
      Slot(i).ClearData();
    }
  }
  _filling = false;
}

// Covers a fill that is hidden before it reaches its own reset.
void Bag_UI::OnDisable() { _filling = false; }

void Bag_UI::OnItemButtonClicked(BagItem_UI* bagItem_UI) {
  BagItem_UI* previous = _clickedItem.Get();
  if (previous != nullptr) previous->SetClicked(false);
  if (previous == bagItem_UI) {
    _clickedItem = nullptr;
    return;
  }
  // An empty slot is remembered too, but neither marked nor described.
  _clickedItem = bagItem_UI;
  if (bagItem_UI == nullptr || !bagItem_UI->ThePropNode || bagItem_UI->ThePropNode->PropID == -1) return;
  bagItem_UI->SetClicked(true);
  Tips::Add(MyCommonData::PropID_PropData_Dic().At(bagItem_UI->ThePropNode->PropID).Description, TipSeconds);
}

void Bag_UI::VisitFields(engine::FieldVisitor& visitor) {
  VisitPanelFields(visitor);
  engine::Reference(visitor, "contentTransform", contentTransform);
}

}  // namespace game
