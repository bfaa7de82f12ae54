#pragma once
// Proves that a map can be played on foot: from its start marker the hero reaches every piece
// a player must reach (every trigger volume: doors, exits, the well, fruit trees; every gate and
// position marker) without touching another piece's trigger on the way; no exit's trigger lies
// near another trigger, and the straight way from the start to a piece runs into no exit.
//
// The proof walks a grid over the ground: a cell is free when a circle of the hero's radius
// around it touches no solid collider that stands within the hero's height (gates count as
// open: they open once the map is cleared). Colliders are seen from above, as rectangles
// (boxes) and circles (spheres and capsules), placed as the map builder places their pieces.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/world/MapNode.h"

namespace engine {
class GameObject;
}

namespace tools {

class WalkCheck {
 public:
  // The loaded template of a piece's key, or nullptr (reported elsewhere).
  using TemplateLookup = std::function<const engine::GameObject*(const std::string& key)>;

  static constexpr float CellSize = 0.2f;
  // A collider counts as solid for the hero when it reaches above his ankles and below his head.
  static constexpr float StepHeight = 0.1f;
  static constexpr float HeroHeight = 1.8f;
  // A piece without a trigger (gate, marker) is reached by standing this near its place.
  static constexpr float MarkerReach = 1.0f;
  // Free ground between an exit's volume and any other volume, beyond the hero's own width.
  static constexpr float ExitClearance = 1.5f;

  WalkCheck(float heroRadius, TemplateLookup templates) : _radius(heroRadius), _templates(std::move(templates)) {}

  // The radius of the first capsule on the hero's template; 0 without one.
  static float BodyRadius(const engine::GameObject& heroTemplate);

  // One line per problem, each starting with `mapFile`.
  std::vector<std::string> Check(const std::string& mapFile, const std::vector<game::MapNode>& nodes,
                                 const std::string& startMarker);

 private:
  // A collider seen from above: a rectangle (half extents along two unit axes) or a circle.
  struct Footprint {
    engine::Vector2 Center{0.0f};
    engine::Vector2 AxisX{1.0f, 0.0f};
    engine::Vector2 AxisZ{0.0f, 1.0f};
    engine::Vector2 Half{0.0f};
    float Radius = 0.0f;  // above 0: a circle
    int Piece = 0;        // index into the map's nodes
    // Ground distance from `point` to the footprint's edge; 0 inside.
    float DistanceTo(engine::Vector2 point) const;
  };
  struct Target {
    int Piece = 0;
    int Trigger = -1;  // bit of its trigger volumes in a cell's mask, or -1: reached near its place
    engine::Vector2 Goal{0.0f};  // where a player heads for: its first volume's middle, or its place
  };

  void Collect(const std::vector<game::MapNode>& nodes);
  void CollectObject(const engine::GameObject& object, const engine::Matrix4& world, int piece, bool gate,
                     int& triggerBit);
  void BuildGrid();
  bool Passable(std::size_t cell, int allowedTrigger) const;
  bool Reaches(std::size_t cell, const Target& target, const std::vector<game::MapNode>& nodes) const;
  // Cells reachable from `start` for `target`; returns the reached cell or npos.
  std::size_t Walk(std::size_t start, const Target& target, const std::vector<game::MapNode>& nodes,
                   std::vector<std::uint8_t>& seen) const;
  // Where the way towards `goal` is stopped, and by which piece.
  std::string BlockedWay(const std::vector<std::uint8_t>& seen, engine::Vector2 goal,
                         const std::vector<game::MapNode>& nodes) const;
  std::string PieceNear(engine::Vector2 point, const std::vector<game::MapNode>& nodes) const;
  void CheckExitsClearOfOtherTriggers(const std::string& mapFile, const std::vector<game::MapNode>& nodes);
  void CheckStraightWays(const std::string& mapFile, const std::vector<game::MapNode>& nodes, engine::Vector2 start,
                         const std::string& startMarker);

  engine::Vector2 CellCenter(std::size_t cell) const;
  std::size_t CellAt(engine::Vector2 point) const;

  float _radius;
  TemplateLookup _templates;
  std::vector<Footprint> _solids;
  std::vector<Footprint> _triggers;
  std::vector<int> _triggerPieces;   // piece index of each trigger bit
  std::vector<bool> _exitTriggers;   // per trigger bit: the volume of a map exit
  std::vector<Target> _targets;
  engine::Vector2 _low{0.0f};
  int _columns = 0;
  int _rows = 0;
  std::vector<std::uint8_t> _blocked;
  std::vector<std::uint64_t> _touched;  // per cell: the trigger bits a hero there touches
  std::vector<std::string> _problems;
};

}  // namespace tools
