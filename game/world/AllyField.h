#pragma once
// Where the hero's followers stand on a map: the points of a lattice around the hero's marker
// that a fighter can stand on (the map's ground under the whole body, no wall or prop in the
// way) and walk to from the marker, found with the physics world's ground query when the
// first follower is placed. In placing order: the half behind and beside the marker before the
// half ahead; within a half, the grid's own points (every other lattice point, the grid's
// spacing apart) ring by ring first, then the points between them, so a small party stands in
// the grid's formation and a large one fills the ground it has instead of the air past its edge.

#include <vector>

#include "engine/core/Math.h"

namespace game {

class AllyField {
 public:
  // `forward` and `right` are the marker's axes; the lattice step is half `gridSpacing`.
  void Build(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float gridSpacing);
  bool Built() const { return _built; }
  void Forget();
  // Ground points (the height of the ground under them), in placing order; the marker's own
  // spot first. Empty when there is no ground at the marker (or no physics world).
  const std::vector<engine::Vector3>& Points() const { return _points; }

 private:
  struct Cell {
    int Behind = 0;  // lattice steps behind the marker (negative: ahead)
    int Right = 0;   // lattice steps to its right (negative: left)
    float Ground = 0.0f;
  };

  void FloodFrom(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float step);
  void Order(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float step);

  bool _built = false;
  std::vector<Cell> _cells;
  std::vector<engine::Vector3> _points;
};

}  // namespace game
