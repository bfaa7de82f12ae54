#pragma once
// The ally list: the hero's row, then every hired ally's, most lost hit points first, and a
// strip of every healing prop with the count the bag holds; the selected prop is the one a tap
// on a row heals with. While enabled it rebuilds from the saved game in every UI update, one
// refresh at a time; hiding it mid-refresh clears the running flag so the next show refreshes.
// One per scene; the game manager opens it from its ally button and hides it at start-up.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Uncopied.h"
#include "engine/core/Weak.h"
#include "game/base/MyEvents.h"
#include "game/data/RoleData.h"
#include "game/ui/AllyItem_UI.h"
#include "game/ui/BagItem_UI.h"
#include "game/ui/Panel_UI.h"
#include "game/ui/PooledRows.h"

namespace game {

class AllyList_UI : public PanelOf<AllyList_UI> {
  ENGINE_COMPONENT(AllyList_UI)

 public:
  static constexpr const char* RowTemplateKey = "AllyItem_UI";
  static constexpr const char* PropSlotTemplateKey = "AllyList_BagItem_UI";

  engine::Weak<engine::GameObject> allyContentTransform;
  engine::Weak<engine::GameObject> propContentTransform;

  std::size_t RowCount() const { return _allyItem_UIList.Count(); }
  AllyItem_UI& Row(std::size_t index) const { return _allyItem_UIList.At(index); }
  std::size_t PropSlotCount() const { return _bagItem_UIList.Count(); }
  BagItem_UI& PropSlot(std::size_t index) const { return _bagItem_UIList.At(index); }
  // The healing props, smallest healing first; built once.
  const std::vector<int>& PropDataList();
  std::size_t SelectedPropIndex() const { return _selectedPropIndex; }
  bool RefreshRunning() const { return _refreshRunning; }

  void OnPropItemClick(BagItem_UI* bagItem_UI);

  // Most lost hit points first; ties with a pivot end up before it.
  static void SortAlly(std::vector<std::shared_ptr<RoleData>>& list);
  // Smallest healing value first; ties with a pivot end up after it.
  static void SortProp(std::vector<int>& list);

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What a row shows of a fighter's record (its role type is set once, when it is made): while
  // none of it changes (nor the list, nor the selected prop), an update has nothing to sort or
  // to write into the rows.
  struct Shown {
    const RoleData* Role = nullptr;
    int HP = 0;
    int Level = 0;
    int SwordLevel = 0;
    int ShieldLevel = 0;
    bool operator==(const Shown&) const = default;
  };

  void OnUIUpdate(MyEvents::Objs objs);
  engine::Task RefreshItemList();
  // Notes the saved game as the rows would show it; true when the rows show just that already.
  bool RowsShowSavedGame(int propID);
  void CollectRoles();
  void FillPropSlots();
  int SelectedPropID();

  PooledRows<AllyItem_UI> _allyItem_UIList{RowTemplateKey};
  PooledRows<BagItem_UI> _bagItem_UIList{PropSlotTemplateKey};
  engine::Uncopied<std::vector<std::shared_ptr<RoleData>>> _roleDataList;
  engine::Uncopied<std::vector<std::shared_ptr<RoleData>>> _sortedAllies;
  engine::Uncopied<std::vector<int>> _propDataList;
  engine::Uncopied<bool> _propDataListBuilt{false};
  engine::Uncopied<std::size_t> _selectedPropIndex{0};
  engine::Uncopied<bool> _refreshRunning{false};
  engine::Uncopied<std::vector<Shown>> _seen;   // this update's look at the saved game
  engine::Uncopied<std::vector<Shown>> _shown;  // what the rows were last filled from
  engine::Uncopied<int> _shownPropID{AllyItem_UI::NoProp};
};

}  // namespace game
