#pragma once
// On a position marker: sets fighters down one after another on the next free point of a
// fixed grid of 780 points that opens in front of the marker, in rings, so a group stands in
// formation. A full grid refuses further fighters with a tip. The count lives as long as the
// component (a pooled marker keeps it between maps) and goes back to 0 only by ResetCount.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/MyObject.h"

namespace game {

class RolePlacer : public engine::Component {
  ENGINE_COMPONENT(RolePlacer)

 public:
  struct Node {
    int X = 0;  // steps along the marker's forward, 0..19
    int Y = 0;  // steps along the marker's right, -19..19 (negative: left)
    int HashKey() const { return Y + X * 10000; }
  };

  static constexpr float _distance = 2.0f;

  void Place(MyObject& obj);
  // The same next point mirrored to behind the marker: the hero's followers stand beside and
  // behind him, never between him and the way on he faces.
  void PlaceBehind(MyObject& obj);
  RolePlacer* ResetCount() {
    _placedCount = 0;
    return this;
  }
  int PlacedCount() const { return _placedCount; }
  // The grid points in placing order, built on first use.
  const std::vector<Node>& NodeList();

 private:
  void PlaceOnNextNode(MyObject& obj, float forwardSign);

  std::map<int, Node> _nodeDic;
  std::vector<Node> _nodeList;
  int _placedCount = 0;
};

}  // namespace game
