/*
 * Hands out standing points one by one and moves each fighter onto its point, turned as the marker
 * is. Place and PlaceBehind draw on one shared count, so after three fighters set by Place the
 * first follower takes field point 3, not 0. PlaceBehind builds its field on demand and falls back
 * to PlaceOnNextNode.
 */
#include "game/world/RolePlacer.h"

#include <fmt/format.h>

#include "game/base/Tips.h"

namespace game {

const std::vector<RolePlacer::Node>& RolePlacer::NodeList() {
  if (!_nodeList.empty()) return _nodeList;
  // Each ring rescans its whole rectangle and the key lookup drops points already listed, so ring
  // 1 adds five points to the first, starting with (0,-1). Ring 19 completes 20 * 39 = 780.
  for (int ring = 0; ring < 20; ++ring) {
    for (int y = -ring; y <= ring; ++y) {
      for (int x = 0; x <= ring; ++x) {
        const Node node{x, y};
        if (_nodeDic.contains(node.HashKey())) continue;
        _nodeDic.emplace(node.HashKey(), node);
        _nodeList.push_back(node);
      }
    }
  }
  return _nodeList;
}

void RolePlacer::Place(MyObject& obj) { PlaceOnNextNode(obj, 1.0f); }

void RolePlacer::PlaceBehind(MyObject& obj) {
  const engine::Transform& marker = GetTransform();
  if (!_field.Built()) _field.Build(marker.Position(), marker.Forward(), marker.Right(), _distance);
  // The grid's size stays the limit: past it a follower is refused as on the grid.
  const std::size_t index = static_cast<std::size_t>(_placedCount);
  if (index >= NodeList().size() || index >= _field.Points().size()) {
    PlaceOnNextNode(obj, -1.0f);
    return;
  }
  engine::Transform& placed = obj.GetTransform();
  placed.SetPosition(_field.Points()[index] + engine::math::Up * Lift);
  placed.SetLocalRotation(marker.LocalRotation());
  ++_placedCount;
}

void RolePlacer::PlaceOnNextNode(MyObject& obj, float forwardSign) {
  const auto& nodes = NodeList();
  // A refused fighter stays where it is and the count does not move.
  if (_placedCount >= static_cast<int>(nodes.size())) {
    Tips::Add(fmt::format("人员数量超出上限，最多支持{}人出战", nodes.size()), 5);
    return;
  }
  const Node& node = nodes[static_cast<std::size_t>(_placedCount)];
  const engine::Transform& marker = GetTransform();
  const engine::Vector3 position = marker.Position() + marker.Forward() * (forwardSign * static_cast<float>(node.X) * _distance) +
                                   marker.Right() * (static_cast<float>(node.Y) * _distance) + engine::math::Up * Lift;
  engine::Transform& placed = obj.GetTransform();
  placed.SetPosition(position);
  placed.SetLocalRotation(marker.LocalRotation());
  ++_placedCount;
}

}  // namespace game
