#include "game/world/RolePlacer.h"

#include <fmt/format.h>

#include "game/base/Tips.h"

namespace game {

const std::vector<RolePlacer::Node>& RolePlacer::NodeList() {
  if (!_nodeList.empty()) return _nodeList;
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

void RolePlacer::PlaceBehind(MyObject& obj) { PlaceOnNextNode(obj, -1.0f); }

void RolePlacer::PlaceOnNextNode(MyObject& obj, float forwardSign) {
  const auto& nodes = NodeList();
  if (_placedCount >= static_cast<int>(nodes.size())) {
    Tips::Add(fmt::format("人员数量超出上限，最多支持{}人出战", nodes.size()), 5);
    return;
  }
  const Node& node = nodes[static_cast<std::size_t>(_placedCount)];
  const engine::Transform& marker = GetTransform();
  const engine::Vector3 position = marker.Position() + marker.Forward() * (forwardSign * static_cast<float>(node.X) * _distance) +
                                   marker.Right() * (static_cast<float>(node.Y) * _distance) + engine::math::Up * 0.2f;
  engine::Transform& placed = obj.GetTransform();
  placed.SetPosition(position);
  placed.SetLocalRotation(marker.LocalRotation());
  ++_placedCount;
}

}  // namespace game
