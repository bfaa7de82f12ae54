#pragma once
// The fighters of the map's fighter table sorted into square cells on the ground (x and z),
// each side apart, so the searches of combat (the nearest enemy, the fighters within a sword's
// reach) look at the few cells of the other side around a fighter instead of the whole table.
// Fighters without a record are on neither side: nobody can target them. One grid serves the
// program, its storage kept from build to build; it is rebuilt from the table at the first
// search after the game time advanced (once a frame), the table changed or a fighter's
// transform jumped (engine::Transform::Jumps, which Role::Init has every fighter watch: a
// teleport or a knock-back moves a fighter further than the margin covers; damage numbers and
// weapons placed from their pools are not watched and cost nothing), and Role::Init asks for a
// rebuild, since placing a fighter moves it.
//
// The cells only choose the candidates: every candidate is tested on its live position, as the
// plain loops over the table did. Cells and candidates are passed over by where they stood at
// the build, less a margin for the steps a fighter takes between the build and a search in the
// same frame, so the answers are those of a walk over the whole table, ties going to the
// earlier entry.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/base/RoleTable.h"

namespace game {

class Role;

class FighterGrid {
 public:
  // Cells are at least this wide; a map spread thinly gets wider ones, so the grid never has
  // many more cells than fighters.
  static constexpr float CellSize = 4.0f;
  // How far a fighter may move between the build and a search without being missed.
  static constexpr float Margin = 2.0f;

  // The grid of `table`, rebuilt first when it is out of date.
  static FighterGrid& Of(const RoleTable& table);
  // The next Of rebuilds.
  static void Invalidate();
  // Room for a table of `fighters`, so building and searching allocate nothing.
  static void Reserve(std::size_t fighters);

  // The hero's side (the hero and the allies) and the enemies.
  enum class Side : std::uint8_t { Heroes = 0, Enemies = 1 };
  static constexpr int SideCount = 2;
  // The side `role` fights against; false for a fighter without a record, who fights nobody.
  static bool HostileSideOf(const Role& role, Side& side);

  struct Candidate {
    Role* TheRole;
    // Place in the table, to keep its order.
    std::uint32_t Order;
  };

  // The entries within `radius` (plus the margin) of `center` on the ground, in table order;
  // null entries are left out. The list is the grid's own, valid until the next search.
  const std::vector<Candidate>& Near(Side side, engine::Vector3 center, float radius);

  // False when a fighter had no finite position at the build: the searches then walk the
  // table, whose order alone decides among such fighters.
  bool IsUsable() const { return !_hasNonFinite; }

  // Calls `visit` with the candidates around `center`, ring by ring, nearest rings first,
  // leaving out every ring, cell and candidate for which `wanted(lowerBound)` is false, where
  // `lowerBound` is less than the ground distance from `center` to wherever it now stands; the
  // walk ends at the first ring not wanted. So a search for the nearest looks at the fighters
  // about as near as the one it finds, however large the crowd.
  template <class Visit, class Wanted>
  void Outward(Side side, engine::Vector3 center, Visit&& visit, Wanted&& wanted) const;

 private:
  struct Entry {
    Candidate Fighter;
    engine::Vector3 BuiltAt;
    Side Of;
  };

  bool IsCurrent(const RoleTable& table) const;
  void Build(const RoleTable& table);
  int CellX(float x) const;
  int CellZ(float z) const;
  std::size_t CellOf(const Entry& entry) const;
  template <class Visit>
  void VisitCell(Side side, int x, int z, Visit& visit) const;
  template <class Visit, class Wanted>
  void VisitNear(Side side, int x, int z, engine::Vector3 center, Visit& visit, Wanted& wanted) const;
  // Less than the ground distance from `center` to anything now standing in ring `ring` around
  // the cell (cx, cz) or beyond.
  float RingLowerBound(engine::Vector3 center, int cx, int cz, int ring) const;

  const RoleTable* _table = nullptr;
  std::uint64_t _version = 0;
  std::int64_t _ticks = -1;
  std::uint64_t _jumps = 0;
  bool _valid = false;

  float _cell = CellSize;
  float _minX = 0.0f;
  float _minZ = 0.0f;
  int _width = 0;
  int _depth = 0;
  // Entries sorted by side, then cell; a cell's entries run from _cellStart[cell] to
  // _cellStart[cell + 1], the second side's cells following the first side's.
  std::vector<std::uint32_t> _cellStart;
  std::vector<Entry> _entries;
  std::vector<Entry> _unsorted;
  std::vector<Candidate> _near;
  bool _hasNonFinite = false;
};

template <class Visit>
void FighterGrid::VisitCell(Side side, int x, int z, Visit& visit) const {
  if (x < 0 || z < 0 || x >= _width || z >= _depth) return;
  const auto cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth);
  const auto cell = static_cast<std::size_t>(side) * cells + static_cast<std::size_t>(z) * static_cast<std::size_t>(_width) +
                    static_cast<std::size_t>(x);
  for (std::uint32_t i = _cellStart[cell]; i < _cellStart[cell + 1]; ++i) visit(_entries[i].Fighter);
}

template <class Visit, class Wanted>
void FighterGrid::VisitNear(Side side, int x, int z, engine::Vector3 center, Visit& visit, Wanted& wanted) const {
  if (x < 0 || z < 0 || x >= _width || z >= _depth) return;
  const auto cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth);
  const auto cell = static_cast<std::size_t>(side) * cells + static_cast<std::size_t>(z) * static_cast<std::size_t>(_width) +
                    static_cast<std::size_t>(x);
  // Most cells a far search crosses hold nobody of the side it looks for.
  if (_cellStart[cell] == _cellStart[cell + 1]) return;
  // The cell's square on the ground, and the gap from the centre to it along each axis.
  const float left = _minX + static_cast<float>(x) * _cell;
  const float near = _minZ + static_cast<float>(z) * _cell;
  const float gapX = std::max({left - center.x, center.x - (left + _cell), 0.0f});
  const float gapZ = std::max({near - center.z, center.z - (near + _cell), 0.0f});
  if (!wanted(std::sqrt(gapX * gapX + gapZ * gapZ) - Margin)) return;
  for (std::uint32_t i = _cellStart[cell]; i < _cellStart[cell + 1]; ++i) {
    const Entry& entry = _entries[i];
    // Where it stood at the build, read from the grid's own array, decides before the fighter
    // itself is looked at.
    const float dx = entry.BuiltAt.x - center.x;
    const float dz = entry.BuiltAt.z - center.z;
    if (wanted(std::sqrt(dx * dx + dz * dz) - Margin)) visit(entry.Fighter);
  }
}

template <class Visit, class Wanted>
void FighterGrid::Outward(Side side, engine::Vector3 center, Visit&& visit, Wanted&& wanted) const {
  if (_width == 0) return;
  const int cx = CellX(center.x);
  const int cz = CellZ(center.z);
  // Rings past this one lie wholly outside the grid.
  const int last = std::max({cx, _width - 1 - cx, cz, _depth - 1 - cz});
  for (int ring = 0; ring <= last; ++ring) {
    if (!wanted(RingLowerBound(center, cx, cz, ring))) return;
    if (ring == 0) {
      VisitNear(side, cx, cz, center, visit, wanted);
      continue;
    }
    for (int x = cx - ring; x <= cx + ring; ++x) {
      VisitNear(side, x, cz - ring, center, visit, wanted);
      VisitNear(side, x, cz + ring, center, visit, wanted);
    }
    for (int z = cz - ring + 1; z <= cz + ring - 1; ++z) {
      VisitNear(side, cx - ring, z, center, visit, wanted);
      VisitNear(side, cx + ring, z, center, visit, wanted);
    }
  }
}

}  // namespace game
