#include "game/world/AllyField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {

// Lattice steps either way from the marker: 40 units, past the edge of every map.
constexpr int Reach = 40;
constexpr int Side = 2 * Reach + 1;
// Rays start this far above the ground they look for, over every wall and prop of the maps.
constexpr float LookAbove = 30.0f;
// The largest rise or drop between neighbouring points, and under one body.
constexpr float MaxStep = 0.3f;
// The marker may stand a little off its ground.
constexpr float MarkerToGround = 1.0f;
// A fighter's capsule is 0.45 across its middle: ground is asked for that far and a little more
// around the point, so no body is set down half over an edge or into a wall.
constexpr float BodyClearance = 0.5f;
// The map's pieces are on layer 0, as the fighters' own ground snap sees them.
constexpr std::uint32_t MapLayers = 1u;

engine::Vector3 Spot(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float step, int behind,
                     int toRight) {
  return origin - forward * (static_cast<float>(behind) * step) + right * (static_cast<float>(toRight) * step);
}

// The ground height under `spot` when it lies within `tolerance` of `near`.
std::optional<float> GroundNear(engine::Vector3 spot, float near, float tolerance) {
  const engine::Vector3 from{spot.x, near + LookAbove, spot.z};
  const auto hit = engine::physics::Physics::GroundBelow(from, 2.0f * LookAbove, MapLayers);
  if (!hit || std::abs(hit->Point.y - near) > tolerance) return std::nullopt;
  return hit->Point.y;
}

// The ground under a body standing at `spot`, if the whole body stands on it.
std::optional<float> Standable(engine::Vector3 spot, engine::Vector3 forward, engine::Vector3 right, float near,
                               float tolerance) {
  const std::optional<float> ground = GroundNear(spot, near, tolerance);
  if (!ground) return std::nullopt;
  for (const engine::Vector3 side : {forward, -forward, right, -right}) {
    if (!GroundNear(spot + side * BodyClearance, *ground, MaxStep)) return std::nullopt;
  }
  return ground;
}

}  // namespace

void AllyField::Forget() {
  _built = false;
  _cells.clear();
  _points.clear();
}

void AllyField::Build(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float gridSpacing) {
  Forget();
  _built = true;
  // Pieces the map code placed this frame reach the physics world at its next step; the ground
  // query must see them now.
  if (auto* world = engine::physics::PhysicsWorld::Current()) world->SyncTransforms();
  const float step = gridSpacing * 0.5f;
  FloodFrom(origin, forward, right, step);
  Order(origin, forward, right, step);
}

void AllyField::FloodFrom(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float step) {
  const std::optional<float> start = Standable(origin, forward, right, origin.y, MarkerToGround);
  if (!start) return;
  std::vector<bool> taken(static_cast<std::size_t>(Side * Side), false);
  const auto slot = [](int behind, int toRight) {
    return static_cast<std::size_t>((behind + Reach) * Side + (toRight + Reach));
  };
  _cells.push_back(Cell{0, 0, *start});
  taken[slot(0, 0)] = true;
  // Breadth first: every point is reached from a neighbour the body can step over from.
  for (std::size_t next = 0; next < _cells.size(); ++next) {
    const Cell from = _cells[next];
    for (const auto& [db, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const int behind = from.Behind + db;
      const int toRight = from.Right + dr;
      if (std::abs(behind) > Reach || std::abs(toRight) > Reach || taken[slot(behind, toRight)]) continue;
      const engine::Vector3 spot = Spot(origin, forward, right, step, behind, toRight);
      const std::optional<float> ground = Standable(spot, forward, right, from.Ground, MaxStep);
      if (!ground) continue;
      taken[slot(behind, toRight)] = true;
      _cells.push_back(Cell{behind, toRight, *ground});
    }
  }
}

void AllyField::Order(engine::Vector3 origin, engine::Vector3 forward, engine::Vector3 right, float step) {
  // Behind and beside first; the grid's points (both steps even) before the diagonal points
  // between them, and those before the rest; ring by ring; across a ring as the grid goes.
  const auto key = [](const Cell& cell) {
    const int half = cell.Behind >= 0 ? 0 : 1;
    const bool evenBehind = cell.Behind % 2 == 0;
    const bool evenRight = cell.Right % 2 == 0;
    const int level = evenBehind && evenRight ? 0 : (!evenBehind && !evenRight ? 1 : 2);
    const int ring = std::max(std::abs(cell.Behind), std::abs(cell.Right));
    return std::tuple{half, level, ring, cell.Right, std::abs(cell.Behind)};
  };
  std::sort(_cells.begin(), _cells.end(), [&key](const Cell& a, const Cell& b) { return key(a) < key(b); });
  _points.reserve(_cells.size());
  for (const Cell& cell : _cells) {
    engine::Vector3 point = Spot(origin, forward, right, step, cell.Behind, cell.Right);
    point.y = cell.Ground;
    _points.push_back(point);
  }
}

}  // namespace game
