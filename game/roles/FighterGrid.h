#pragma once
// The fighters of the map's fighter table sorted into square cells on the ground (x and z),
// each side apart, so the searches of combat (the nearest enemy, the fighters within a sword's
// reach) look at the few cells of the other side around a fighter instead of the whole table.
// Fighters without a record are on neither side: nobody can target them. One grid serves the program; it
// is rebuilt from the table at the first search after the game time advanced, the table
// changed or any transform jumped (engine::Transform::Jumps: a teleport or a knock-back moves a
// fighter further than the margin covers), and Role::Init asks for a rebuild, since placing a
// fighter moves it.
//
// The cells only choose the candidates: every candidate is tested on its live position, as the
// plain loops over the table did. Cells are searched with a margin for the steps a fighter
// takes between the grid's build and a search in the same frame, so the answers are those of a
// walk over the whole table, ties going to the earlier entry.

#include <algorithm>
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

  // Calls `visit` with the candidates ring by ring around `center`, nearest rings first, as
  // long as `keepGoing(lowerBound)` is true, where `lowerBound` is less than the ground distance
  // from `center` to every candidate not yet visited.
  template <class Visit, class KeepGoing>
  void Outward(Side side, engine::Vector3 center, Visit&& visit, KeepGoing&& keepGoing) const;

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

template <class Visit, class KeepGoing>
void FighterGrid::Outward(Side side, engine::Vector3 center, Visit&& visit, KeepGoing&& keepGoing) const {
  if (_width == 0) return;
  const int cx = CellX(center.x);
  const int cz = CellZ(center.z);
  // Rings past this one lie wholly outside the grid.
  const int last = std::max({cx, _width - 1 - cx, cz, _depth - 1 - cz});
  for (int ring = 0; ring <= last; ++ring) {
    // Everything in this ring or beyond is at least ring - 1 whole cells away, less the margin.
    const float lowerBound = static_cast<float>(ring - 1) * _cell - Margin;
    if (!keepGoing(lowerBound)) return;
    if (ring == 0) {
      VisitCell(side, cx, cz, visit);
      continue;
    }
    for (int x = cx - ring; x <= cx + ring; ++x) {
      VisitCell(side, x, cz - ring, visit);
      VisitCell(side, x, cz + ring, visit);
    }
    for (int z = cz - ring + 1; z <= cz + ring - 1; ++z) {
      VisitCell(side, cx - ring, z, visit);
      VisitCell(side, cx + ring, z, visit);
    }
  }
}

}  // namespace game
