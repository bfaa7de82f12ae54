/*
 * Counts, adds and removes pieces in a list of prop entries it holds by reference. Both changes
 * first sum what the bag holds, then show the new total in a tip, and only then edit the list.
 */
#include "game/inventory/MyBagManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"

namespace game {

int MyBagManager::GetPropCount(int propID) const {
  int total = 0;
  for (const PropNode& node : _propNodeList) {
    if (node.PropID == propID) total += node.Count;
  }
  return total;
}

void MyBagManager::AddPropNode(int propID, int count) {
  const int total = GetPropCount(propID);
  // The tip looks the prop up, so an unknown prop fails here with the list untouched.
  ShowTip(propID, '+', count, total + count);
  const auto first = std::find_if(_propNodeList.begin(), _propNodeList.end(),
                                  [propID](const PropNode& node) { return node.PropID == propID; });
  if (first != _propNodeList.end()) {
    first->Count += count;
    return;
  }
  _propNodeList.push_back({propID, count});
}

bool MyBagManager::ReduceProp(int propID, int count) {
  const int total = GetPropCount(propID);
  if (total < count) return false;
  // Shown before the entries are touched: a prop the table doesn't know throws here, and the bag
  // still holds what it held.
  ShowTip(propID, '-', count, total - count);
  TakeFromEntries(propID, count);
  return true;
}

// Relies on ReduceProp having checked the total. Taking 5 from entries of 3 and 4 erases the
// first, carries 2 on and leaves 2 in the second.
void MyBagManager::TakeFromEntries(int propID, int count) {
  std::size_t index = 0;
  while (index < _propNodeList.size()) {
    PropNode& node = _propNodeList[index];
    if (node.PropID != propID) {
      ++index;
      continue;
    }
    if (count < node.Count) {
      node.Count -= count;
      return;
    }
    count -= node.Count;
    const bool exact = count == 0;
    // The next entry slides into this index, so the index must not advance after an erase.
    _propNodeList.erase(_propNodeList.begin() + static_cast<std::ptrdiff_t>(index));
    if (exact) return;
  }
}

void MyBagManager::Log_ShowAllProp() const {
  for (const PropNode& node : _propNodeList) engine::Log::Info("{}, {}", node.PropID, node.Count);
}

void MyBagManager::ShowTip(int propID, char sign, int count, int total) {
  const std::string& name = MyCommonData::PropID_PropData_Dic().At(propID).Name;
  Tips::AddFormatted(propID, TipSeconds, "{}{}{}={}", name, sign, count, total);
}

}  // namespace game
