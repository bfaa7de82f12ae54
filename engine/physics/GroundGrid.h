#pragma once
// The static pieces of a physics world (the map's slabs, walls and props) sorted into squares
// of the ground plane, so a query straight down tries only the pieces whose broad-phase bounds
// cover its spot, not a walk through Bullet's whole broad phase. A piece that covers most of the
// map (a ground slab) is kept in one list every query tries, not in every square. Private to
// engine/physics: PhysicsWorld builds it again on the first query after a static piece was
// added, moved or taken out, and nothing of it is made or freed while the pieces stay put.

#include <cstdint>
#include <span>
#include <vector>

class btCollisionObject;

namespace engine::physics {

class GroundGrid {
 public:
  // A piece whose bounds cover at least this share of all the pieces' ground is tried everywhere.
  static constexpr float WideShare = 0.25f;
  // Squares are never smaller than this (world units), and there are never more than MaxCells.
  static constexpr float MinCellSize = 1.0f;
  static constexpr std::size_t MaxCells = std::size_t{1} << 16;

  bool Stale() const { return _stale; }
  void MarkStale() { _stale = true; }

  // Sorts `pieces` into squares by their boxes in the broad phase.
  void Build(std::span<const btCollisionObject* const> pieces);

  // The pieces tried everywhere, and those whose bounds cover the square of (x, z): together a
  // superset of the pieces a vertical line through (x, z) can meet.
  std::span<const btCollisionObject* const> Wide() const { return _wide; }
  std::span<const btCollisionObject* const> At(float x, float z) const;

 private:
  struct Bounds {
    float MinX, MinZ, MaxX, MaxZ;
  };
  static Bounds BoundsOf(const btCollisionObject& piece);
  void ChooseCells(const Bounds& area, std::size_t pieces);
  int Column(float x) const;
  int Row(float z) const;
  void SortIntoCells(std::span<const btCollisionObject* const> narrow);

  bool _stale = true;
  std::vector<const btCollisionObject*> _wide;
  std::vector<const btCollisionObject*> _narrow;
  Bounds _area{0.0f, 0.0f, 0.0f, 0.0f};
  float _cellSize = MinCellSize;
  int _columns = 0;
  int _rows = 0;
  // Square c holds _pieces[_cellStart[c] .. _cellStart[c + 1]).
  std::vector<std::uint32_t> _cellStart;
  std::vector<const btCollisionObject*> _pieces;
};

}  // namespace engine::physics
