/*
 * Keeps the ally rows and the prop strip in step with the saved game while the panel is enabled. A
 * UI update starts a RefreshItemList task unless one is running; it compares the save with what
 * the rows were last filled from, and collects, sorts and refills them only on a difference. The
 * strip is refilled on every refresh. A tap in the strip changes only the selection; the next
 * refresh sees another prop id and hands it to the rows. _refreshRunning keeps two refreshes from
 * sharing _seen and the row lists, so it must be cleared when a refresh ends or is stopped.
 */
#include "game/ui/AllyList_UI.h"

#include <algorithm>

#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"

namespace game {
namespace {

// The in-place partition sort both lists use: `before(element, pivot)` says whether an element
// belongs before the pivot. Recurses on the left part and loops on the right one.
template <class T, class Before>
void PartitionSort(std::vector<T>& list, std::ptrdiff_t left, std::ptrdiff_t right, Before before) {
  while (left < right) {
    // The pivot is copied out, leaving a hole at `left` that the scans fill in turn from the right
    // and the left until they meet. With lost hit points 5a, 20, 5b and SortAlly's test, 5b moves
    // to the front, 20 stays and 5a lands last; sorting the left part then gives 20, 5b, 5a.
    T pivot = list[static_cast<std::size_t>(left)];
    std::ptrdiff_t i = left;
    std::ptrdiff_t j = right;
    auto at = [&list](std::ptrdiff_t index) -> T& { return list[static_cast<std::size_t>(index)]; };
    for (;;) {
      while (i < j && !before(at(j), pivot)) --j;
      if (i >= j) break;
      at(i++) = at(j);
      while (i < j && before(at(i), pivot)) ++i;
      if (i >= j) break;
      at(j--) = at(i);
    }
    at(i) = pivot;
    PartitionSort(list, left, i - 1, before);
    left = i + 1;
  }
}

int LostHP(const RoleData& role) { return role.MaxHP() - role.HP; }

const GameData* SavedGame() {
  const GameView* game = GameView::Instance();
  return game == nullptr ? nullptr : game->SavedGame();
}

}  // namespace

void AllyList_UI::SortAlly(std::vector<std::shared_ptr<RoleData>>& list) {
  PartitionSort(list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1,
                [](const std::shared_ptr<RoleData>& element, const std::shared_ptr<RoleData>& pivot) {
                  // With >= a tie counts as before the pivot. PartitionSort can take that because
                  // i < j bounds its scans; std::sort would need a strict order.
                  return LostHP(*element) >= LostHP(*pivot);
                });
}

void AllyList_UI::SortProp(std::vector<int>& list) {
  const auto& props = MyCommonData::PropID_PropData_Dic();
  PartitionSort(list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1,
                [&props](int element, int pivot) { return props.At(element).HPRecover < props.At(pivot).HPRecover; });
}

const std::vector<int>& AllyList_UI::PropDataList() {
  if (!_propDataListBuilt) {
    for (const auto& [id, prop] : MyCommonData::PropID_PropData_Dic()) {
      if (prop.HPRecover > 0) _propDataList.push_back(id);
    }
    SortProp(_propDataList);
    _propDataListBuilt = true;
  }
  return _propDataList;
}

void AllyList_UI::OnEnable() {
  Panel_UI::OnEnable();
  MyEvents::Regist(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&AllyList_UI::OnUIUpdate>(this));
}

void AllyList_UI::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnUIUpdate, MyEvents::CommonEvent::Bind<&AllyList_UI::OnUIUpdate>(this));
  // A refresh stopped by the hiding never reaches its end; the next show must refresh again,
  // and only once: the stopped one must not wake beside it.
  StopAllTasks();
  _refreshRunning = false;
  // Forgetting what was shown makes the next show fill its rows again, even if the records have
  // not changed.
  _shown.clear();
}

void AllyList_UI::OnUIUpdate(MyEvents::Objs /*objs*/) {
  if (_refreshRunning || SavedGame() == nullptr) return;
  // Set before the task starts, so a refresh that ends without waiting is not marked as running
  // afterwards.
  _refreshRunning = true;
  StartTask(RefreshItemList());
}

engine::Task AllyList_UI::RefreshItemList() {
  // A party of hundreds is sorted through table look-ups: done again only when a row would change.
  if (!RowsShowSavedGame(SelectedPropID())) {
    CollectRoles();
    co_await _allyItem_UIList.Match(
        _roleDataList.size(), allyContentTransform.Get(), [](AllyItem_UI&) {}, [](AllyItem_UI&) {});
    // Read again after the wait, during which a tap may have selected another prop.
    const int propID = SelectedPropID();
    for (std::size_t i = 0; i < _roleDataList.size() && i < RowCount(); ++i) Row(i).Init(_roleDataList[i], propID);
    // Shown only once every row is filled: a refresh stopped half-way leaves it to the next one.
    if (RowCount() == _roleDataList.size()) {
      // _seen dates from before the wait: a record changed since then differs from it at the next
      // update, and the rows are filled again.
      _shown.swap(_seen);
      _shownPropID = propID;
    }
  }
  co_await _bagItem_UIList.Match(
      PropDataList().size(), propContentTransform.Get(),
      [this](BagItem_UI& slot) { slot.OnClicked.Add<&AllyList_UI::OnPropItemClick>(this); },
      [this](BagItem_UI& slot) { slot.OnClicked.Remove<&AllyList_UI::OnPropItemClick>(this); });
  FillPropSlots();
  _refreshRunning = false;
}

// Compares in save order, not row order, so finding that nothing changed needs no sort.
bool AllyList_UI::RowsShowSavedGame(int propID) {
  _seen.clear();
  const GameData* data = SavedGame();
  if (data == nullptr) return false;
  const auto note = [this](const std::shared_ptr<RoleData>& role) {
    if (role != nullptr) {
      _seen.push_back(Shown{role.get(), role->HP, role->Level, role->SwordLevel, role->ShieldLevel});
    }
  };
  note(data->PlayerData);
  for (const auto& ally : data->AllyRoleDataList) note(ally);
  return propID == _shownPropID && std::equal(_seen.begin(), _seen.end(), _shown.begin(), _shown.end()) && RowCount() == _shown.size();
}

void AllyList_UI::CollectRoles() {
  _roleDataList.clear();
  _sortedAllies.clear();
  const GameData* data = SavedGame();
  if (data == nullptr) return;
  for (const auto& ally : data->AllyRoleDataList) {
    // Null entries are dropped here because the sort reads each record's hit points.
    if (ally != nullptr) _sortedAllies.push_back(ally);
  }
  SortAlly(_sortedAllies);
  if (data->PlayerData != nullptr) _roleDataList.push_back(data->PlayerData);
  _roleDataList.insert(_roleDataList.end(), _sortedAllies.begin(), _sortedAllies.end());
}

int AllyList_UI::SelectedPropID() {
  const std::vector<int>& props = PropDataList();
  if (props.empty()) return AllyItem_UI::NoProp;
  if (_selectedPropIndex >= props.size()) _selectedPropIndex = 0;
  return props[_selectedPropIndex];
}

void AllyList_UI::FillPropSlots() {
  const EconomyFront* economy = EconomyFront::Instance();
  const std::vector<int>& props = PropDataList();
  for (std::size_t i = 0; i < props.size() && i < PropSlotCount(); ++i) {
    PropSlot(i).Init(PropNode{props[i], economy == nullptr ? 0 : economy->PropCount(props[i])});
  }
  // Init leaves a slot unselected, so the selection is put back after the refill.
  if (_selectedPropIndex < PropSlotCount()) PropSlot(_selectedPropIndex).SetClicked(true);
}

// Unselects the whole strip first, so the one slot marked afterwards gives the index. A null slot
// leaves the index as it was, and the next refill marks that slot again.
void AllyList_UI::OnPropItemClick(BagItem_UI* bagItem_UI) {
  for (std::size_t i = 0; i < PropSlotCount(); ++i) PropSlot(i).SetClicked(false);
  if (bagItem_UI == nullptr) return;
  bagItem_UI->SetClicked(true);
  for (std::size_t i = 0; i < PropSlotCount(); ++i) {
    if (PropSlot(i).Clicked()) {
      _selectedPropIndex = i;
      return;
    }
  }
}

void AllyList_UI::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "allyContentTransform", allyContentTransform);
  engine::Reference(visitor, "propContentTransform", propContentTransform);
  VisitPanelFields(visitor);
}

}  // namespace game
