#include "game/roles/FighterGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "game/roles/Role.h"

namespace game {

namespace {

// Cells per fighter at most, so a thinly spread map does not get a huge empty grid.
constexpr float CellsPerFighter = 4.0f;

FighterGrid& Shared() {
  static FighterGrid grid;
  return grid;
}

bool IsFinite(engine::Vector3 at) { return std::isfinite(at.x) && std::isfinite(at.z); }

}  // namespace

FighterGrid& FighterGrid::Of(const RoleTable& table) {
  FighterGrid& grid = Shared();
  if (!grid.IsCurrent(table)) grid.Build(table);
  return grid;
}

void FighterGrid::Invalidate() { Shared()._valid = false; }

// Gives the side this role fights against: Heroes for an enemy, Enemies for the player and allies.
// Without a record it returns false and leaves side unset.
bool FighterGrid::HostileSideOf(const Role& role, Side& side) {
  if (role.TheRoleData == nullptr) return false;
  side = role.TheRoleData->TheIdentityType == RoleData::IdentityType::Enemy ? Side::Heroes : Side::Enemies;
  return true;
}

void FighterGrid::Reserve(std::size_t fighters) {
  FighterGrid& grid = Shared();
  if (grid._entries.capacity() >= fighters) return;
  // Doubling room: growing it a fighter at a time stays linear.
  const std::size_t room = std::max(fighters, grid._entries.capacity() * 2);
  grid._entries.reserve(room);
  grid._unsorted.reserve(room);
  grid._near.reserve(room);
  // Width times depth stays within three times the cell budget: the area gives one budget at most,
  // and rounding up along the two sides adds at most one more each. Room for 10 fighters means 3 ×
  // 4 × 10 = 120 cells per side.
  grid._cellStart.reserve(static_cast<std::size_t>(3.0f * CellsPerFighter * static_cast<float>(room)) * SideCount + 2);
}

bool FighterGrid::IsCurrent(const RoleTable& table) const {
  return _valid && _table == &table && _version == table.Version() && _ticks == engine::Time::TicksSinceStart() &&
         _jumps == engine::Transform::Jumps();
}

void FighterGrid::Build(const RoleTable& table) {
  _table = &table;
  _version = table.Version();
  _ticks = engine::Time::TicksSinceStart();
  _jumps = engine::Transform::Jumps();
  _valid = true;
  _hasNonFinite = false;
  _unsorted.clear();
  float maxX = 0.0f;
  float maxZ = 0.0f;
  std::uint32_t order = 0;
  for (const auto& [id, role] : table) {
    const std::uint32_t place = order++;
    // Without a record a fighter is nobody's target until Init, which invalidates the grid.
    if (role == nullptr || role->TheRoleData == nullptr) continue;
    const Side side = role->TheRoleData->TheIdentityType == RoleData::IdentityType::Enemy ? Side::Enemies : Side::Heroes;
    const engine::Vector3 at = role->GetTransform().Position();
    if (!IsFinite(at)) {
      _hasNonFinite = true;
      continue;
    }
    if (_unsorted.empty()) {
      _minX = maxX = at.x;
      _minZ = maxZ = at.z;
    }
    _minX = std::min(_minX, at.x);
    _minZ = std::min(_minZ, at.z);
    maxX = std::max(maxX, at.x);
    maxZ = std::max(maxZ, at.z);
    _unsorted.push_back(Entry{Candidate{role, place}, at, side});
  }
  const float area = (maxX - _minX) * (maxZ - _minZ);
  if (!std::isfinite(area)) {
    _hasNonFinite = true;
    _width = _depth = 0;
    return;
  }
  // No more cells than CellsPerFighter per fighter over the area, nor along either side.
  const float cells = std::max(CellsPerFighter * static_cast<float>(_unsorted.size()), 1.0f);
  _cell = std::max({CellSize, std::sqrt(area / cells), (maxX - _minX) / cells, (maxZ - _minZ) / cells});
  _width = _unsorted.empty() ? 0 : static_cast<int>((maxX - _minX) / _cell) + 1;
  _depth = _unsorted.empty() ? 0 : static_cast<int>((maxZ - _minZ) / _cell) + 1;
  // Counting sort by side and cell, keeping table order inside each cell.
  const auto cellCount = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth) * SideCount;
  _cellStart.assign(cellCount + 1, 0);
  for (const Entry& entry : _unsorted) ++_cellStart[CellOf(entry) + 1];
  for (std::size_t cell = 0; cell < cellCount; ++cell) _cellStart[cell + 1] += _cellStart[cell];
  _entries.resize(_unsorted.size());
  // _cellStart[cell] serves as the next free slot of the cell while filling, then is restored.
  for (const Entry& entry : _unsorted) _entries[_cellStart[CellOf(entry)]++] = entry;
  for (std::size_t cell = cellCount; cell > 0; --cell) _cellStart[cell] = _cellStart[cell - 1];
  if (cellCount > 0) _cellStart[0] = 0;
}

std::size_t FighterGrid::CellOf(const Entry& entry) const {
  const auto cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth);
  return static_cast<std::size_t>(entry.Of) * cells +
         static_cast<std::size_t>(CellZ(entry.BuiltAt.z)) * static_cast<std::size_t>(_width) +
         static_cast<std::size_t>(CellX(entry.BuiltAt.x));
}

int FighterGrid::CellX(float x) const {
  const float cell = std::floor((x - _minX) / _cell);
  // Clamped while still a float, since converting a huge value to int is undefined. -1 and _width
  // mark points outside the grid; Near then gets an empty range when its whole reach lies beyond
  // one edge.
  return static_cast<int>(std::clamp(cell, -1.0f, static_cast<float>(_width)));
}

int FighterGrid::CellZ(float z) const {
  const float cell = std::floor((z - _minZ) / _cell);
  return static_cast<int>(std::clamp(cell, -1.0f, static_cast<float>(_depth)));
}

float FighterGrid::RingLowerBound(engine::Vector3 center, int cx, int cz, int ring) const {
  // Everything in this ring or beyond is at least ring - 1 whole cells away, less the margin.
  const float wholeCells = static_cast<float>(ring - 1) * _cell - Margin;
  if (ring == 0 || cx < 0 || cz < 0 || cx >= _width || cz >= _depth) return wholeCells;
  // From inside the grid: the square of the rings within lies around the centre, and the ring
  // is beyond its nearest edge.
  const float left = _minX + static_cast<float>(cx - ring + 1) * _cell;
  const float right = _minX + static_cast<float>(cx + ring) * _cell;
  const float near = _minZ + static_cast<float>(cz - ring + 1) * _cell;
  const float far = _minZ + static_cast<float>(cz + ring) * _cell;
  const float edge = std::min({center.x - left, right - center.x, center.z - near, far - center.z});
  return std::max(wholeCells, edge - Margin);
}

// The cells form a rectangle reaching Margin beyond the radius, so candidates may stand outside
// the circle.
const std::vector<FighterGrid::Candidate>& FighterGrid::Near(Side side, engine::Vector3 center, float radius) {
  std::vector<Candidate>& out = _near;
  out.clear();
  if (_width == 0) return out;
  const float reach = radius + Margin;
  const int fromX = std::max(CellX(center.x - reach), 0);
  const int toX = std::min(CellX(center.x + reach), _width - 1);
  const int fromZ = std::max(CellZ(center.z - reach), 0);
  const int toZ = std::min(CellZ(center.z + reach), _depth - 1);
  auto collect = [&out](const Candidate& candidate) { out.push_back(candidate); };
  for (int z = fromZ; z <= toZ; ++z) {
    for (int x = fromX; x <= toX; ++x) VisitCell(side, x, z, collect);
  }
  // Cells are visited row by row; sorting restores table order, so the result does not depend on
  // how the grid was cut.
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.Order < b.Order; });
  return out;
}

}  // namespace game
