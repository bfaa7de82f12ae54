#pragma once
// On a position marker: sets fighters down one after another on the next free point of a
// fixed grid of 780 points that opens in front of the marker, in rings, so a group stands in
// formation. A full grid refuses further fighters with a tip. The count lives as long as the
// component (a pooled marker keeps it between maps) and goes back to 0 only by ResetCount.
//
// The hero's followers (PlaceBehind) stand on the map's ground instead: on the points of a
// field found on the map around the marker, ground a fighter can stand on and reach from the
// marker (see AllyField), behind the marker first. The grid's count and its refusal still hold.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/AllyField.h"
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
  // How far above its point a fighter is set down.
  static constexpr float Lift = 0.2f;

  void Place(MyObject& obj);
  // The next point of the marker's ally field: the hero's followers stand beside and behind
  // him before any stands between him and the way on he faces, and never off the ground. Where
  // the field has no point left (or the map has no ground), the grid's next point mirrored to
  // behind the marker.
  void PlaceBehind(MyObject& obj);
  // Also forgets the ally field: the next map is another field.
  RolePlacer* ResetCount() {
    _placedCount = 0;
    _field.Forget();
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
  AllyField _field;
};

}  // namespace game
