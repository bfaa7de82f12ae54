/*
 * Judges a map by laying a flat grid over its ground and flooding it outward from the start
 * marker. Check drives everything: Collect turns each node's template into ground footprints and a
 * list of targets, BuildGrid stamps those footprints into one byte and one 64-bit mask per cell,
 * and the later checks read only the stamped cells and the footprints. The order matters, because
 * the grid's extent comes from the collected footprints and every cell index depends on the grid's
 * origin and column count. Findings gather in `_problems` as text, and a map without findings
 * returns an empty list.
 */
#include "tools/WalkCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <bit>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/world/GateController.h"
#include "game/world/MapTransfer.h"
#include "game/world/RolePlacer.h"

namespace tools {
namespace {

// The largest std::size_t, which no real cell index can equal, so it can stand for "off the grid"
// and "not reached" alike.
constexpr std::size_t NoCell = std::numeric_limits<std::size_t>::max();
// One bit per triggering piece in the 64-bit mask of a cell. Raising this needs a wider type for
// `_touched` and for every mask built from it.
constexpr int MaxTriggers = 64;
// The grid reaches this far past the outermost collider, and never past this size.
constexpr float Margin = 2.0f;
constexpr float LargestSide = 400.0f;

// Read from right to left: a point is scaled, then turned, then moved. With scale 2 and position x
// = 10, and no rotation, a local x of 1 lands at 12. Another order would scale or turn the offset
// as well.
engine::Matrix4 LocalMatrix(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
  return glm::translate(engine::Matrix4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(engine::Matrix4(1.0f), scale);
}

// Drops the height. From here on the `y` of a two-part vector holds the world's z.
engine::Vector2 Ground(engine::Vector3 point) { return {point.x, point.z}; }

}  // namespace

// A rectangle is measured in its own axes: the offset is projected on both, and the half extents
// are taken off. With Half (2, 1) and an offset of 5 along each axis, 3 and 4 are left over, so
// the distance is 5. Negative leftovers are raised to 0 first, otherwise a point beside one edge
// would also be charged for lying within the other extent.
float WalkCheck::Footprint::DistanceTo(engine::Vector2 point) const {
  const engine::Vector2 offset = point - Center;
  if (Radius > 0.0f) return std::max(0.0f, glm::length(offset) - Radius);
  const engine::Vector2 local(std::abs(glm::dot(offset, AxisX)) - Half.x, std::abs(glm::dot(offset, AxisZ)) - Half.y);
  return glm::length(glm::max(local, engine::Vector2(0.0f)));
}

float WalkCheck::BodyRadius(const engine::GameObject& heroTemplate) {
  if (const auto* capsule = heroTemplate.GetComponentInChildren<engine::physics::CapsuleCollider>(true)) return capsule->Radius();
  return 0.0f;
}

std::vector<std::string> WalkCheck::Check(const std::string& mapFile, const std::vector<game::MapNode>& nodes,
                                          const std::string& startMarker) {
  // All results of an earlier call are dropped here and in Collect, so one WalkCheck can check
  // several maps in turn.
  _problems.clear();
  Collect(nodes);
  // This has to stand before BuildGrid, which shifts a 64-bit one by the trigger's number;
  // shifting by 64 or more is undefined.
  if (_triggerPieces.size() > static_cast<std::size_t>(MaxTriggers)) {
    _problems.push_back(fmt::format("{}: more than {} trigger volumes: the walk check cannot tell them apart", mapFile, MaxTriggers));
    return _problems;
  }
  const auto start = std::find_if(nodes.begin(), nodes.end(), [&](const game::MapNode& node) { return node.Name == startMarker; });
  if (start == nodes.end()) return _problems;  // the marker check reports it
  BuildGrid();
  // Needs the grid but not the start, so exits that lie too close are reported even when the start
  // marker turns out to be unusable below.
  CheckExitsClearOfOtherTriggers(mapFile, nodes);
  const std::size_t startCell = CellAt(Ground(start->Position));
  // Walk never tests its first cell, so the start is tested here. A start inside a solid or
  // touching a trigger would make the later answers meaningless, hence the early return.
  if (startCell == NoCell || _blocked[startCell] != 0 || _touched[startCell] != 0) {
    _problems.push_back(fmt::format("{}: start marker '{}' stands inside or touching '{}'", mapFile, startMarker,
                                    PieceNear(Ground(start->Position), nodes)));
    return _problems;
  }
  CheckStraightWays(mapFile, nodes, Ground(start->Position), startMarker);
  // Shared by all walks to save allocations. After a failed walk it still holds what that walk
  // saw, and BlockedWay reads it before the next walk overwrites it.
  std::vector<std::uint8_t> seen;
  for (const Target& target : _targets) {
    // The start marker can be a target itself, and the hero already stands there.
    if (nodes[static_cast<std::size_t>(target.Piece)].Name == startMarker) continue;
    if (Walk(startCell, target, nodes, seen) != NoCell) continue;
    const game::MapNode& piece = nodes[static_cast<std::size_t>(target.Piece)];
    _problems.push_back(fmt::format("{}: piece '{}' cannot be reached on foot from '{}' without touching another trigger: {}",
                                    mapFile, piece.Name, startMarker, BlockedWay(seen, target.Goal, nodes)));
  }
  return _problems;
}

// Fills the footprint lists and gives each piece at most one target. A piece with a trigger volume
// is reached by touching it; a gate or a RolePlacer without one is reached by coming near its
// position. Pieces that are neither add only their solids.
void WalkCheck::Collect(const std::vector<game::MapNode>& nodes) {
  _solids.clear();
  _triggers.clear();
  _triggerPieces.clear();
  _exitTriggers.clear();
  _targets.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const engine::GameObject* piece = _templates(nodes[i].Key);
    if (piece == nullptr) continue;
    const int index = static_cast<int>(i);
    const bool gate = piece->GetComponentInChildren<game::GateController>(true) != nullptr;
    int triggerBit = -1;
    // Remembers where this piece's volumes begin in `_triggers`, so that the first of them can
    // give the target its goal below.
    const std::size_t firstTrigger = _triggers.size();
    const engine::Matrix4 world = LocalMatrix(nodes[i].Position, nodes[i].Rotation, nodes[i].LocalScale);
    // `triggerBit` goes by reference through the whole object tree, so all volumes of one piece
    // share one bit and count as the same trigger.
    CollectObject(*piece, world, index, gate, triggerBit);
    if (triggerBit >= 0) {
      _exitTriggers.resize(_triggerPieces.size(), false);
      if (piece->GetComponentInChildren<game::MapTransfer>(true) != nullptr) _exitTriggers[static_cast<std::size_t>(triggerBit)] = true;
      _targets.push_back({index, triggerBit, _triggers[firstTrigger].Center});
    } else if (gate || piece->GetComponent<game::RolePlacer>() != nullptr) {
      _targets.push_back({index, -1, Ground(nodes[i].Position)});
    }
  }
  _exitTriggers.resize(_triggerPieces.size(), false);
}

// `world` places the object itself; its children follow with their own local transforms.
void WalkCheck::CollectObject(const engine::GameObject& object, const engine::Matrix4& world, int piece, bool gate,
                              int& triggerBit) {
  for (const auto* collider : object.GetComponents<engine::physics::Collider>()) {
    Footprint print;
    print.Piece = piece;
    // The fourth component 1 lets the matrix move the point. The half extents below use 0, because
    // they are directions and must only be turned and scaled.
    const engine::Vector3 center(world * engine::Vector4(collider->Center(), 1.0f));
    print.Center = Ground(center);
    float bottom = center.y;
    float top = center.y;
    if (const auto* box = dynamic_cast<const engine::physics::BoxCollider*>(collider)) {
      const engine::Vector3 half = box->Size() * 0.5f;
      const engine::Vector3 x(world * engine::Vector4(half.x, 0.0f, 0.0f, 0.0f));
      const engine::Vector3 y(world * engine::Vector4(0.0f, half.y, 0.0f, 0.0f));
      const engine::Vector3 z(world * engine::Vector4(0.0f, 0.0f, half.z, 0.0f));
      // Half the height of the turned box: each of its three half axes adds the part of it that
      // points up or down. An upright box 2 high gives 1.
      const float rise = std::abs(x.y) + std::abs(y.y) + std::abs(z.y);
      bottom -= rise;
      top += rise;
      // Seen from above: the two axes that lie flattest.
      const float lengthX = glm::length(Ground(x));
      const float lengthZ = glm::length(Ground(z));
      // An axis pointing straight up has almost no length on the ground, and dividing by it would
      // give infinities. A substitute unit axis keeps DistanceTo working with an extent of about
      // 0.
      print.AxisX = lengthX > 1e-5f ? Ground(x) / lengthX : engine::Vector2(1.0f, 0.0f);
      print.AxisZ = lengthZ > 1e-5f ? Ground(z) / lengthZ : engine::Vector2(-print.AxisX.y, print.AxisX.x);
      print.Half = {lengthX, lengthZ};
    } else {
      // The columns of the matrix are the turned local axes, so their lengths give the scale
      // without the rotation, including that of all parents.
      const engine::Vector3 scale(glm::length(engine::Vector3(world[0])), glm::length(engine::Vector3(world[1])),
                                  glm::length(engine::Vector3(world[2])));
      float radius = 0.5f;
      float halfHeight = 0.0f;
      if (const auto* sphere = dynamic_cast<const engine::physics::SphereCollider*>(collider)) radius = sphere->Radius();
      if (const auto* capsule = dynamic_cast<const engine::physics::CapsuleCollider*>(collider)) {
        radius = capsule->Radius();
        halfHeight = capsule->Height() * 0.5f * scale.y;
      }
      // A circle cannot be stretched, so the larger ground scale counts: radius 0.5 under scale
      // (2, 1, 3) becomes 1.5.
      print.Radius = radius * std::max(scale.x, scale.z);
      // A capsule is never lower than its own ball, so the radius counts when half the height is
      // smaller.
      bottom -= std::max(halfHeight, print.Radius);
      top += std::max(halfHeight, print.Radius);
    }
    // Heights are world heights, measured from y = 0. A slab ending at 0.1 is stepped over and a
    // beam starting at 1.8 is walked under. Triggers are held to the same range, so a piece whose
    // volumes all lie outside it gets no bit. Only this collider is skipped; the children are
    // still visited.
    if (top <= StepHeight || bottom >= HeroHeight) continue;
    if (collider->IsTrigger()) {
      if (triggerBit < 0) {
        triggerBit = static_cast<int>(_triggerPieces.size());
        _triggerPieces.push_back(piece);
      }
      _triggers.push_back(print);
    } else if (!gate) {
      _solids.push_back(print);
    }
  }
  for (const auto& child : object.Children()) {
    const engine::Transform& local = child->GetTransform();
    CollectObject(*child, world * LocalMatrix(local.LocalPosition(), local.LocalRotation(), local.LocalScale()), piece, gate,
                  triggerBit);
  }
}

// Sizes the grid to the collected footprints, then marks in each cell what a hero standing on its
// centre would overlap.
void WalkCheck::BuildGrid() {
  engine::Vector2 low(std::numeric_limits<float>::max());
  engine::Vector2 high(std::numeric_limits<float>::lowest());
  const auto widen = [&](const Footprint& print) {
    // Half the width and depth of the footprint along the world's axes. A square with Half (1, 1)
    // turned by 45 degrees reaches about 1.41 each way.
    const engine::Vector2 reach =
        print.Radius > 0.0f ? engine::Vector2(print.Radius) : glm::abs(print.AxisX) * print.Half.x + glm::abs(print.AxisZ) * print.Half.y;
    low = glm::min(low, print.Center - reach);
    high = glm::max(high, print.Center + reach);
  };
  for (const Footprint& print : _solids) widen(print);
  for (const Footprint& print : _triggers) widen(print);
  // Without any footprint the bounds are still inside out. They shrink to the origin, and the
  // margin then makes a grid 4 wide and 4 deep.
  if (low.x > high.x) low = high = engine::Vector2(0.0f);
  // The limit is measured from the world's origin, 200 to each side, which keeps the grid at about
  // 2001 cells a side, or four million in all.
  low = glm::max(low - engine::Vector2(Margin), engine::Vector2(-LargestSide * 0.5f));
  high = glm::min(high + engine::Vector2(Margin), engine::Vector2(LargestSide * 0.5f));
  _low = low;
  // Cells are points on a lattice, so a row needs one more than it has gaps. A width of 10.1 gives
  // 51 gaps and 52 columns, the last one at or just past the edge.
  _columns = static_cast<int>(std::ceil((high.x - low.x) / CellSize)) + 1;
  _rows = static_cast<int>(std::ceil((high.y - low.y) / CellSize)) + 1;
  const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
  _blocked.assign(cells, 0);
  _touched.assign(cells, 0);
  for (std::size_t cell = 0; cell < cells; ++cell) {
    const engine::Vector2 at = CellCenter(cell);
    for (const Footprint& print : _solids) {
      if (print.DistanceTo(at) < _radius) {
        _blocked[cell] = 1;
        break;
      }
    }
  }
  for (const Footprint& print : _triggers) {
    // A piece's place in `_triggerPieces` is its bit number, the same one CollectObject handed
    // out.
    const auto bit = std::find(_triggerPieces.begin(), _triggerPieces.end(), print.Piece) - _triggerPieces.begin();
    for (std::size_t cell = 0; cell < cells; ++cell) {
      if (print.DistanceTo(CellCenter(cell)) < _radius) _touched[cell] |= std::uint64_t{1} << bit;
    }
  }
}

// Clears the allowed bit and demands that nothing else is left. Mask 0110 with trigger 1 allowed
// leaves 0100, so the cell is refused. With -1 any touched trigger refuses it.
bool WalkCheck::Passable(std::size_t cell, int allowedTrigger) const {
  if (_blocked[cell] != 0) return false;
  const std::uint64_t allowed = allowedTrigger >= 0 ? std::uint64_t{1} << allowedTrigger : 0;
  return (_touched[cell] & ~allowed) == 0;
}

bool WalkCheck::Reaches(std::size_t cell, const Target& target, const std::vector<game::MapNode>& nodes) const {
  if (target.Trigger >= 0) return ((_touched[cell] >> target.Trigger) & 1u) != 0;
  const engine::Vector2 place = Ground(nodes[static_cast<std::size_t>(target.Piece)].Position);
  return glm::length(CellCenter(cell) - place) <= MarkerReach;
}

// A breadth-first flood: the queue hands out cells in order of their steps from the start. On
// failure it has emptied the queue, so `seen` then covers all it could get to, plus the neighbours
// it refused.
std::size_t WalkCheck::Walk(std::size_t start, const Target& target, const std::vector<game::MapNode>& nodes,
                            std::vector<std::uint8_t>& seen) const {
  seen.assign(_blocked.size(), 0);
  std::deque<std::size_t> open{start};
  seen[start] = 1;
  while (!open.empty()) {
    const std::size_t cell = open.front();
    open.pop_front();
    if (Reaches(cell, target, nodes)) return cell;
    const int column = static_cast<int>(cell % static_cast<std::size_t>(_columns));
    const int row = static_cast<int>(cell / static_cast<std::size_t>(_columns));
    // Straight steps only. A diagonal step could slip between two blocked cells that meet at a
    // corner.
    constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : Steps) {
      const int nextColumn = column + step[0];
      const int nextRow = row + step[1];
      if (nextColumn < 0 || nextRow < 0 || nextColumn >= _columns || nextRow >= _rows) continue;
      const std::size_t next = static_cast<std::size_t>(nextRow) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(nextColumn);
      if (seen[next] != 0) continue;
      // Marked when first looked at, not when taken from the queue, so no cell is queued twice.
      seen[next] = 1;
      // A cell that Passable refuses is still queued when it reaches the target, for instance
      // where the target's volume overlaps another one. The walk ends as soon as such a cell is
      // taken out, so it never leads further.
      if (Passable(next, target.Trigger) || Reaches(next, target, nodes)) open.push_back(next);
    }
  }
  return NoCell;
}

std::string WalkCheck::BlockedWay(const std::vector<std::uint8_t>& seen, engine::Vector2 goal,
                                  const std::vector<game::MapNode>& nodes) const {
  // The walkable cell nearest the goal, then the first cell that stops a straight step on.
  std::size_t nearest = NoCell;
  float best = std::numeric_limits<float>::max();
  for (std::size_t cell = 0; cell < seen.size(); ++cell) {
    // `seen` also marks solid cells the walk bumped into, and those must not serve as the place to
    // look from.
    if (seen[cell] == 0 || _blocked[cell] != 0) continue;
    const float distance = glm::length(CellCenter(cell) - goal);
    if (distance < best) {
      best = distance;
      nearest = cell;
    }
  }
  if (nearest == NoCell) return "no way out of the start";
  const engine::Vector2 from = CellCenter(nearest);
  const engine::Vector2 toward = goal - from;
  const float length = glm::length(toward);
  engine::Vector2 stop = goal;
  // Half-cell steps of 0.1 keep the line from jumping over a cell it crosses squarely. If nothing
  // is hit, `stop` stays at the goal.
  for (float travelled = CellSize; travelled < length; travelled += CellSize * 0.5f) {
    const engine::Vector2 at = from + toward * (travelled / length);
    const std::size_t cell = CellAt(at);
    if (cell != NoCell && (_blocked[cell] != 0 || _touched[cell] != 0)) {
      stop = at;
      break;
    }
  }
  return fmt::format("the way is blocked at ({:.1f}, {:.1f}) by '{}'", stop.x, stop.y, PieceNear(stop, nodes));
}

// The solid, or else the trigger, whose edge lies nearest `point`.
std::string WalkCheck::PieceNear(engine::Vector2 point, const std::vector<game::MapNode>& nodes) const {
  const Footprint* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto* prints : {&_solids, &_triggers}) {
    for (const Footprint& print : *prints) {
      const float distance = print.DistanceTo(point);
      if (distance < best) {
        best = distance;
        nearest = &print;
      }
    }
    // A solid within the hero's radius settles it, and triggers are not looked at: with radius
    // 0.4, a wall at 0.3 is named even if the point lies inside a trigger. Otherwise triggers
    // compete with the nearest solid by distance.
    if (nearest != nullptr && best < _radius) break;
  }
  return nearest != nullptr ? nodes[static_cast<std::size_t>(nearest->Piece)].Name : std::string("nothing");
}

// Walking past an exit must not take the hero off the map: no place near an exit's volume
// (a body's width and a stride) touches another piece's volume.
void WalkCheck::CheckExitsClearOfOtherTriggers(const std::string& mapFile, const std::vector<game::MapNode>& nodes) {
  // Goes by volume, not by piece, and reports at most one place for each volume. Two exits close
  // together are each reported.
  for (const Footprint& exit : _triggers) {
    const auto bit = static_cast<std::size_t>(std::find(_triggerPieces.begin(), _triggerPieces.end(), exit.Piece) - _triggerPieces.begin());
    if (!_exitTriggers[bit]) continue;
    // The exit's own bit is masked out, so several volumes of one exit do not count against each
    // other.
    const std::uint64_t others = ~(std::uint64_t{1} << bit);
    for (std::size_t cell = 0; cell < _touched.size(); ++cell) {
      if ((_touched[cell] & others) == 0 || exit.DistanceTo(CellCenter(cell)) >= _radius + ExitClearance) continue;
      // The lowest set bit names the other piece: 1010 gives bit 1.
      const int other = std::countr_zero(_touched[cell] & others);
      const engine::Vector2 at = CellCenter(cell);
      _problems.push_back(fmt::format("{}: exit '{}' lies too near '{}' at ({:.1f}, {:.1f}): walking to one may touch the other",
                                      mapFile, nodes[static_cast<std::size_t>(exit.Piece)].Name,
                                      nodes[static_cast<std::size_t>(_triggerPieces[static_cast<std::size_t>(other)])].Name,
                                      at.x, at.y));
      break;
    }
  }
}

// A player heads straight for what he sees: where the straight way from the start to a piece
// is open ground, it must not run through an exit on the way.
void WalkCheck::CheckStraightWays(const std::string& mapFile, const std::vector<game::MapNode>& nodes, engine::Vector2 start,
                                  const std::string& startMarker) {
  for (const Target& target : _targets) {
    if (target.Trigger >= 0 && _exitTriggers[static_cast<std::size_t>(target.Trigger)]) continue;
    const game::MapNode& piece = nodes[static_cast<std::size_t>(target.Piece)];
    const engine::Vector2 goal = target.Goal;
    const float length = glm::length(goal - start);
    int exitBit = -1;
    // A goal at the start itself gives length 0, so the loop never runs and nothing is divided by
    // zero.
    for (float travelled = 0.0f; travelled < length; travelled += CellSize * 0.5f) {
      const std::size_t cell = CellAt(start + (goal - start) * (travelled / length));
      // Tested before the exits: a wall ends the straight way, and arriving at the target does
      // too, so an exit behind either is not held against the map.
      if (cell == NoCell || _blocked[cell] != 0 || Reaches(cell, target, nodes)) break;
      for (std::size_t bit = 0; bit < _exitTriggers.size(); ++bit) {
        if (_exitTriggers[bit] && ((_touched[cell] >> bit) & 1u) != 0) exitBit = static_cast<int>(bit);
      }
      if (exitBit >= 0) break;
    }
    if (exitBit < 0) continue;
    _problems.push_back(fmt::format("{}: the straight way from '{}' to '{}' runs into exit '{}'", mapFile, startMarker, piece.Name,
                                    nodes[static_cast<std::size_t>(_triggerPieces[static_cast<std::size_t>(exitBit)])].Name));
  }
}

engine::Vector2 WalkCheck::CellCenter(std::size_t cell) const {
  const auto column = static_cast<float>(cell % static_cast<std::size_t>(_columns));
  const auto row = static_cast<float>(cell / static_cast<std::size_t>(_columns));
  return _low + engine::Vector2(column * CellSize, row * CellSize);
}

// Rounds to the nearest centre, the inverse of CellCenter, so a cell covers 0.1 to each side of
// it. With `_low.x` at -12, x = -11.65 is 1.75 cells along and falls in column 2, centred on
// -11.6.
std::size_t WalkCheck::CellAt(engine::Vector2 point) const {
  const int column = static_cast<int>(std::lround((point.x - _low.x) / CellSize));
  const int row = static_cast<int>(std::lround((point.y - _low.y) / CellSize));
  if (column < 0 || row < 0 || column >= _columns || row >= _rows) return NoCell;
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column);
}

}  // namespace tools
