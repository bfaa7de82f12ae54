/*
 * Collects the described pieces directly under a map's root into map nodes and turns those nodes
 * into map file text or a saved file. Disabling the component scans its own object and saves,
 * while the static functions serve callers that need only the nodes or the text.
 */
#include "game/world/MyMapScanner.h"

#include "engine/base/Log.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MyLoadableObject.h"
#include "game/world/MyPrefabDescription.h"

namespace game {

std::vector<MapNode> MyMapScanner::Scan(const engine::GameObject& root) {
  std::vector<MapNode> scanned;
  // Active descriptions only, parents before children, children in sibling order.
  for (MyPrefabDescription* description : root.GetComponentsInChildren<MyPrefabDescription>(false)) {
    engine::GameObject& piece = description->GetGameObject();
    // The search descends the whole tree, so a piece nested in another piece arrives here too; the
    // parent check keeps it from becoming a node.
    if (piece.Parent() != &root) {
      engine::Log::Warning("扫描到非儿子预制体: {}，已跳过", piece.Name());
      continue;
    }
    MapNode node;
    node.Key = description->Key();
    node.Name = piece.Name();
    node.Position = piece.GetTransform().Position();
    node.Rotation = piece.GetTransform().Rotation();
    node.LocalScale = piece.GetTransform().LocalScale();
    if (auto* loadable = piece.GetComponent<MyLoadableObject>()) node.JsonData = loadable->GetJson();
    scanned.push_back(std::move(node));
  }
  return scanned;
}

std::string MyMapScanner::ToMapJson(const std::vector<MapNode>& mapNodes) {
  MyJsonTool document;
  document.AddList("nodes", mapNodes);
  return document.GetJsonString();
}

void MyMapScanner::OnDisable() {
  // Scanned before the path check, so `nodes` is refreshed even when no file is written.
  nodes = Scan(GetGameObject());
  if (filePath.empty()) {
    engine::Log::Warning("MyMapScanner on '{}' has no filePath; the map is not written", Name());
    return;
  }
  MyJsonTool document;
  document.AddList("nodes", nodes);
  document.SaveJson_ToJsonFilePath(filePath);
}

}  // namespace game
