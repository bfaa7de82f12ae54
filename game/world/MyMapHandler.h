#pragma once
// Builds the current map from its file: every node becomes a pooled template object, placed
// under this handler's object in file order, over as many frames as the templates take to
// load; the pieces of the previous map go back to their pools first. One per scene,
// published in Instance when it starts.
//
// A node whose object cannot be delivered (a key missing from the template list, a missing
// template) ends the build: IsGenerateDone stays false, BuildError says which node, and the
// pieces placed before it stay, so the map change can see the failure instead of waiting.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/core/Weak.h"
#include "game/world/MapNode.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

class MyMapHandler : public engine::Component {
  ENGINE_COMPONENT(MyMapHandler)

 public:
  static inline MyMapHandler* Instance = nullptr;

  MyMapHandler() = default;

  // Starts building the map of a map file's text; returns at once (callers wait for
  // IsGenerateDone). A text that is not a map file throws before anything is released.
  // `mapName` only names the map in error messages.
  void GenerateMapByJsonString_Coroutine(const std::string& jsonString, const std::string& mapName = "");
  // What a map file may ask for: the pieces of one map, how far from the centre a piece
  // stands and how it is scaled; far beyond any map, they keep a broken file from building
  // more than the game can hold.
  static constexpr std::size_t MostNodes = 20'000;
  static constexpr float MostCoordinate = 100'000.0f;
  static constexpr float MostScale = 1'000.0f;

  // The nodes of a map file's text. Throws for a text that is not a map file, and
  // std::invalid_argument naming the map, the node and the field for a node without a key or
  // with a rotation that cannot be normalised (zero length).
  static std::vector<MapNode> LoadMapNodeListByJsonString(const std::string& jsonString, const std::string& mapName);
  bool IsGenerateDone() const { return _isGenerateDone; }
  // Empty while building or after a successful build.
  const std::string& BuildError() const { return _buildError; }

  // The first piece, in build order, whose object bears exactly this name; nullptr if none.
  MyObject* FindChildObject(const std::string& gameObjectName) const;
  void ReleaseAll();
  std::string ScanMapAndGetJsonData() const;
  std::size_t PieceCount() const { return _myPoolObjects.size(); }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  static void CheckNode(const MapNode& node, std::size_t index, const std::string& mapName);
  engine::Task GenerateMapByMapNodes_Coroutine(std::vector<MapNode> nodes, std::string mapName);
  void PlacePiece(MyObject& piece, const MapNode& node);

  // The pieces and the build state belong to this handler's build: a copy has built nothing.
  engine::Uncopied<std::vector<engine::Weak<MyObject>>> _myPoolObjects;
  engine::Uncopied<bool> _isGenerateDone;
  engine::Uncopied<std::string> _buildError;
};

}  // namespace game
