#pragma once
// Turns a hand-built map back into map nodes: every active direct child of the map's root that
// carries MyPrefabDescription becomes one node, in hierarchy order. Pieces nested deeper are
// left out with a warning (a map holds one level of pieces). As a component on a map's root it
// writes its file when it is disabled, as the map editor does; the content tool uses Scan.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/MapNode.h"

namespace game {

class MyMapScanner : public engine::Component {
  ENGINE_COMPONENT(MyMapScanner)

 public:
  // The map nodes of `root`'s pieces, with the warnings for nested ones.
  static std::vector<MapNode> Scan(const engine::GameObject& root);
  // The map file text of those nodes.
  static std::string ToMapJson(const std::vector<MapNode>& nodes);

  std::string filePath;
  std::vector<MapNode> nodes;

  void VisitFields(engine::FieldVisitor& visitor) override { visitor.Field("filePath", filePath); }

 protected:
  void OnDisable() override;
};

}  // namespace game
