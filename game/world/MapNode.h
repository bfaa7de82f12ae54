#pragma once
// One placed piece of a map file: template key, object name, world position and rotation,
// local scale and the piece's own saved state (empty for pieces without MyLoadableObject).

#include <string>

#include "engine/core/Math.h"

namespace game {

struct MapNode {
  std::string Key;
  std::string Name;
  engine::Vector3 Position{0.0f};
  engine::Quaternion Rotation = engine::math::Identity();
  engine::Vector3 LocalScale{1.0f};
  std::string JsonData;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Key", self.Key);
    visit("Name", self.Name);
    visit("Position", self.Position);
    visit("Rotation", self.Rotation);
    visit("LocalScale", self.LocalScale);
    visit("JsonData", self.JsonData);
  }
};

}  // namespace game
