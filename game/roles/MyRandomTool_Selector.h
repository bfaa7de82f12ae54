#pragma once
// Picks one of a few weighted items with the game's random numbers: an item added with weight
// w fills w slots of the list, and a draw takes the slot at GetRandomNum(0, count). Plain
// object owned by its user; a computer fighter keeps one filled once and draws from it at
// every first-or-second attack decision.

#include <stdexcept>
#include <vector>

#include "game/roles/MyRandomTool.h"

namespace game {

template <class T>
class MyRandomTool_Selector {
 public:
  MyRandomTool_Selector() = default;

  // A weight of 0 or less adds nothing.
  void AddItem(const T& item, int weight) {
    for (int i = 0; i < weight; ++i) itemList.push_back(item);
  }

  // Each item's chance is its weight over the total; an empty selector is a caller's error.
  const T& RandomSelectItem() const {
    if (itemList.empty()) throw std::logic_error("RandomSelectItem on an empty selector");
    return itemList[static_cast<std::size_t>(MyRandomTool::GetRandomNum(0, static_cast<int>(itemList.size())))];
  }

  std::vector<T> itemList;
};

}  // namespace game
