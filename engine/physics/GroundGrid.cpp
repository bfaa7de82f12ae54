/*
 * Splits the given pieces into a list of wide ones and a grid of the rest, stored as one flat
 * array with a start index per square. Build measures the ground, separates the lists, then has
 * ChooseCells set the square size that SortIntoCells needs. At finds a point's square with the
 * same Column and Row and returns a view into the flat array, which the next Build invalidates.
 */
#include "engine/physics/GroundGrid.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

// The piece must already have its broad-phase proxy.
GroundGrid::Bounds GroundGrid::BoundsOf(const btCollisionObject& piece) {
  // The piece's box in the broad phase, what the broad phase's ray walk tests.
  const btBroadphaseProxy& proxy = *piece.getBroadphaseHandle();
  return {proxy.m_aabbMin.x(), proxy.m_aabbMin.z(), proxy.m_aabbMax.x(), proxy.m_aabbMax.z()};
}

void GroundGrid::Build(std::span<const btCollisionObject* const> pieces) {
  _stale = false;
  _wide.clear();
  _narrow.clear();
  _cellStart.clear();
  _pieces.clear();
  // Zero columns make At return nothing, also when every piece turns out wide.
  _columns = _rows = 0;
  if (pieces.empty()) return;
  Bounds all = BoundsOf(*pieces[0]);
  for (const btCollisionObject* piece : pieces) {
    const Bounds bounds = BoundsOf(*piece);
    all = {std::min(all.MinX, bounds.MinX), std::min(all.MinZ, bounds.MinZ), std::max(all.MaxX, bounds.MaxX),
           std::max(all.MaxZ, bounds.MaxZ)};
  }
  const float allArea = (all.MaxX - all.MinX) * (all.MaxZ - all.MinZ);
  for (const btCollisionObject* piece : pieces) {
    const Bounds bounds = BoundsOf(*piece);
    // On ground of 100 by 100, a 50 by 50 box (2500) is wide and a 40 by 50 one is not. If the
    // ground has no area, every piece is wide.
    const float area = (bounds.MaxX - bounds.MinX) * (bounds.MaxZ - bounds.MinZ);
    (area >= WideShare * allArea ? _wide : _narrow).push_back(piece);
  }
  if (_narrow.empty()) return;
  // Measured again without the wide pieces, so that a big slab does not stretch the squares.
  Bounds area = BoundsOf(*_narrow[0]);
  for (const btCollisionObject* piece : _narrow) {
    const Bounds bounds = BoundsOf(*piece);
    area = {std::min(area.MinX, bounds.MinX), std::min(area.MinZ, bounds.MinZ), std::max(area.MaxX, bounds.MaxX),
            std::max(area.MaxZ, bounds.MaxZ)};
  }
  ChooseCells(area, _narrow.size());
  SortIntoCells(_narrow);
}

void GroundGrid::ChooseCells(const Bounds& area, std::size_t pieces) {
  _area = area;
  const float width = std::max(area.MaxX - area.MinX, MinCellSize);
  const float depth = std::max(area.MaxZ - area.MinZ, MinCellSize);
  // About four squares per piece: most squares then hold a piece or two.
  _cellSize = std::max(MinCellSize, std::sqrt(width * depth / static_cast<float>(4 * pieces)));
  while (true) {
    // The extra column takes the far edge: 4 pieces on 40 by 10 give squares of 5, so 9 columns,
    // and x = MaxX lands in column 8.
    _columns = static_cast<int>(width / _cellSize) + 1;
    _rows = static_cast<int>(depth / _cellSize) + 1;
    if (static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows) <= MaxCells) break;
    _cellSize *= 1.5f;
  }
}

int GroundGrid::Column(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - _area.MinX) / _cellSize)), 0, _columns - 1);
}

int GroundGrid::Row(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - _area.MinZ) / _cellSize)), 0, _rows - 1);
}

void GroundGrid::SortIntoCells(std::span<const btCollisionObject* const> narrow) {
  const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
  // Counted first, then each square's run is filled in turn.
  _cellStart.assign(cells + 1, 0);
  const auto forEachCell = [&](const btCollisionObject& piece, auto visit) {
    const Bounds bounds = BoundsOf(piece);
    for (int row = Row(bounds.MinZ); row <= Row(bounds.MaxZ); ++row) {
      for (int column = Column(bounds.MinX); column <= Column(bounds.MaxX); ++column) {
        visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column));
      }
    }
  };
  // Counts go one place up, so the sums below turn counts 2, 0, 1 into starts 0, 2, 2, 3.
  for (const btCollisionObject* piece : narrow) forEachCell(*piece, [&](std::size_t cell) { ++_cellStart[cell + 1]; });
  for (std::size_t cell = 0; cell < cells; ++cell) _cellStart[cell + 1] += _cellStart[cell];
  _pieces.resize(_cellStart[cells]);
  // The starts double as write cursors; filling leaves 2, 2, 3, 3 in that example.
  std::vector<std::uint32_t>& next = _cellStart;
  // Filled in list order: each square keeps its pieces in the order they were given.
  for (const btCollisionObject* piece : narrow) {
    forEachCell(*piece, [&](std::size_t cell) { _pieces[next[cell]++] = piece; });
  }
  // Every start moved to the next square's; shifted back one.
  for (std::size_t cell = cells; cell > 0; --cell) next[cell] = next[cell - 1];
  next[0] = 0;
}

std::span<const btCollisionObject* const> GroundGrid::At(float x, float z) const {
  // Column and Row clamp, so a point outside must be turned away here or it would get an edge
  // square's pieces. The negated test also turns away NaN.
  if (_columns == 0 || !(x >= _area.MinX && x <= _area.MaxX && z >= _area.MinZ && z <= _area.MaxZ)) return {};
  const std::size_t cell =
      static_cast<std::size_t>(Row(z)) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(Column(x));
  return std::span<const btCollisionObject* const>(_pieces).subspan(_cellStart[cell],
                                                                    _cellStart[cell + 1] - _cellStart[cell]);
}

}  // namespace engine::physics
