#pragma once
// One entry of the bag: a prop id and how many pieces of it. The saved game's PropNodeList
// holds these and the bag works on that very list, so the bag is saved with the game.

namespace game {

struct PropNode {
  int PropID = 0;
  int Count = 0;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("PropID", self.PropID);
    visit("Count", self.Count);
  }

  friend bool operator==(const PropNode&, const PropNode&) = default;
};

}  // namespace game
