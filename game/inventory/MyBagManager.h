#pragma once
// The bag: the only way the game adds props to the player's bag or takes them out, each change
// announced as a tip with the prop's icon. Works on the saved game's own PropNodeList (not a
// copy), so the bag is saved with the game; the game manager makes one whenever a game starts
// or is continued. Main thread only.

#include <vector>

#include "game/data/PropNode.h"

namespace game {

class MyBagManager {
 public:
  static constexpr int TipSeconds = 5;

  explicit MyBagManager(std::vector<PropNode>& propNodeList) : _propNodeList(propNodeList) {}

  // The pieces of `propID` summed over every entry of it (a loaded file may hold several).
  int GetPropCount(int propID) const;
  // Adds to the first entry of the prop, or appends one. A prop missing from the prop table
  // throws std::out_of_range before the list changes.
  void AddPropNode(int propID, int count);
  // False, with nothing changed and no tip, when the bag holds fewer than `count`; otherwise
  // takes them from the first entries on, removing every entry it empties.
  bool ReduceProp(int propID, int count);
  // One log line "PropID, Count" per entry, in list order.
  void Log_ShowAllProp() const;

  const std::vector<PropNode>& PropNodes() const { return _propNodeList; }

 private:
  static void ShowTip(int propID, char sign, int count, int total);
  void TakeFromEntries(int propID, int count);

  std::vector<PropNode>& _propNodeList;
};

}  // namespace game
