/*
 * Builds a map from JSON: the nodes are parsed and checked as a whole, then a task releases the
 * old pieces, requests one object per node and places them in node order. _isGenerateDone and
 * _buildError carry the outcome; a failed build leaves the first false and puts the reason in the
 * second. Placed pieces are held weakly in _myPoolObjects, which FindChildObject searches and
 * ReleaseAll empties.
 */
#include "game/world/MyMapHandler.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/tasks/Awaiters.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MyMapScanner.h"

namespace game {

void MyMapHandler::Start() { Instance = this; }

void MyMapHandler::OnDisable() {
  // Cleared only by its holder, so a handler disabled after another one's Start does not wipe the
  // newer Instance.
  if (Instance == this) Instance = nullptr;
}

void MyMapHandler::GenerateMapByJsonString_Coroutine(const std::string& jsonString, const std::string& mapName) {
  _isGenerateDone = false;
  // May throw on a bad map. The old pieces then still stand, since ReleaseAll runs only in the
  // task started below.
  std::vector<MapNode> nodes = LoadMapNodeListByJsonString(jsonString, mapName);
  _buildError.clear();
  StartTask(GenerateMapByMapNodes_Coroutine(std::move(nodes), mapName));
}

std::vector<MapNode> MyMapHandler::LoadMapNodeListByJsonString(const std::string& jsonString, const std::string& mapName) {
  MyJsonTool document;
  document.LoadJson_ByJsonString(jsonString);
  std::vector<MapNode> nodes = document.GetList<MapNode>("nodes");
  if (nodes.size() > MostNodes) {
    throw std::invalid_argument(fmt::format("map '{}': {} nodes, more than the {} a map may hold", mapName, nodes.size(), MostNodes));
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) CheckNode(nodes[i], i, mapName);
  return nodes;
}

// Placing normalises the rotation: a zero one would put NaN into every transform below it.
void MyMapHandler::CheckNode(const MapNode& node, std::size_t index, const std::string& mapName) {
  // Throws, so the first broken rule rejects the whole map.
  const auto fail = [&](std::string_view field, std::string_view what) {
    throw std::invalid_argument(fmt::format("map '{}': node {} '{}': {}: {}", mapName, index, node.Name, field, what));
  };
  if (node.Key.empty()) fail("Key", "a node needs the key of its template");
  // The length need not be 1: (0, 0, 0, 2) passes with length 2, while all zeros, NaN or an
  // overflow to infinity fail.
  const float length = glm::length(glm::vec4(node.Rotation.x, node.Rotation.y, node.Rotation.z, node.Rotation.w));
  if (!std::isfinite(length) || length <= 0.0f) fail("Rotation", "a rotation needs a non-zero finite length");
  for (int axis = 0; axis < 3; ++axis) {
    // Written as a negated <= so that NaN fails too; a plain > would be false for NaN and let it
    // through.
    if (!(std::abs(node.Position[axis]) <= MostCoordinate)) {
      fail("Position", fmt::format("{} is outside -{} to {}", node.Position[axis], MostCoordinate, MostCoordinate));
    }
    // Judged by size alone, so a negative, mirroring scale is allowed; zero and NaN are not.
    const float scale = std::abs(node.LocalScale[axis]);
    if (!(scale > 0.0f && scale <= MostScale)) {
      fail("LocalScale", fmt::format("{} is not a size from above 0 to {}", node.LocalScale[axis], MostScale));
    }
  }
}

// Both parameters are taken by value: the coroutine keeps its own copies across each wait, where
// references to the caller's strings and nodes could dangle.
engine::Task MyMapHandler::GenerateMapByMapNodes_Coroutine(std::vector<MapNode> nodes, std::string mapName) {
  ReleaseAll();
  MyPrefabLoader* loader = MyPrefabLoader::Instance;
  if (loader == nullptr) {
    _buildError = fmt::format("map '{}': no template registry is enabled", mapName);
    engine::Log::Error("{}", _buildError);
    co_return;
  }
  // Every request goes out in this first step, so their loads run side by side; keys with a
  // pool are served on the spot, by the pieces just released among others.
  std::vector<std::shared_ptr<MyPrefabLoader::TaskData<MyObject>>> requests;
  // One request per node in the same order, so requests[i] belongs to nodes[i] whichever load
  // finishes first.
  requests.reserve(nodes.size());
  for (const MapNode& node : nodes) {
    requests.push_back(MyPrefabLoader::MakeTaskData());
    loader->Get_Async(node.Key, requests.back());
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    auto& request = *requests[i];
    // Waits in node order: if node 1 is ready before node 0, it is placed only after node 0. A
    // settled request is placed without suspending.
    if (!request.IsSettled()) co_await engine::Until([&request] { return request.IsSettled(); });
    if (request.data == nullptr) {
      // The registry has logged the failed request; the build keeps the node's part for the map change.
      _buildError = fmt::format("map '{}': node {} '{}' with key '{}' cannot be built: {}", mapName, i, nodes[i].Name,
                                nodes[i].Key, request.error);
      // Pieces placed before the failing node stay in _myPoolObjects until the next ReleaseAll.
      co_return;
    }
    PlacePiece(*request.data, nodes[i]);
  }
  // Reached only when every node has been placed; a map with no nodes gets here at once.
  _isGenerateDone = true;
}

void MyMapHandler::PlacePiece(MyObject& piece, const MapNode& node) {
  engine::GameObject& object = piece.GetGameObject();
  object.SetName(node.Name);
  // The parent is set before the transform, because the local scale is relative to it.
  object.SetParent(&GetGameObject(), true);
  object.GetTransform().SetPosition(node.Position);
  object.GetTransform().SetRotation(node.Rotation);
  object.GetTransform().SetLocalScale(node.LocalScale);
  // Activated last, so a piece that arrives inactive runs its OnEnable hooks with its final name,
  // parent and transform.
  object.SetActive(true);
  _myPoolObjects.emplace_back(&piece);
}

// Names need not be unique: the earliest placed piece with the name wins, and destroyed pieces are
// skipped.
MyObject* MyMapHandler::FindChildObject(const std::string& gameObjectName) const {
  for (const auto& piece : _myPoolObjects) {
    if (MyObject* object = piece.Get(); object && object->Name() == gameObjectName) return object;
  }
  return nullptr;
}

void MyMapHandler::ReleaseAll() {
  for (const auto& piece : _myPoolObjects) {
    if (MyObject* object = piece.Get()) object->Release_MyObject();
  }
  _myPoolObjects.clear();
}

// Scans from the handler's own object, the parent PlacePiece gives to every piece.
std::string MyMapHandler::ScanMapAndGetJsonData() const {
  return MyMapScanner::ToMapJson(MyMapScanner::Scan(GetGameObject()));
}

}  // namespace game
