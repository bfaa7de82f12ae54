/*
 * Keeps named JSON texts in a list, with an index from each name to its position, and moves that
 * document between memory, text and disk. Adding and loading both end in AddNode, which keeps list
 * and index in step. Loading parses the whole text before it clears the nodes; saving builds the
 * whole text before it touches the disk.
 */
#include "game/data/MyJsonTool.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"

namespace game {
namespace {

using Document = MyJsonTool::TempData<std::vector<MyJsonTool::Node>>;

// Parser messages can quote long stretches of the text; a message about a save stays short.
constexpr std::size_t MaxReasonLength = 160;

// A shortened message is 163 bytes long: the first 160 and the three dots.
std::string Brief(std::string_view reason) {
  if (reason.size() <= MaxReasonLength) return std::string(reason);
  return std::string(reason.substr(0, MaxReasonLength)) + "...";
}

void RefuseFolder(const std::string& filePath) {
  // The error_code form does not throw when the path cannot be examined, so a file that does not
  // exist yet passes and can be created.
  std::error_code error;
  if (std::filesystem::is_directory(filePath, error)) {
    throw std::runtime_error(fmt::format("cannot save: {} is a folder, not a file", filePath));
  }
}

}  // namespace

void MyJsonTool::AddNode(const std::string& key, std::string text) {
  if (const auto found = _nodeDic.find(key); found != _nodeDic.end()) {
    _nodes[found->second].data = std::move(text);
    return;
  }
  // The size before the push is the position the new node will take: with two nodes stored, the
  // third gets index 2.
  _nodeDic.emplace(key, _nodes.size());
  _nodes.push_back(Node{key, std::move(text)});
}

const std::string& MyJsonTool::NodeText(const std::string& key) const {
  const auto found = _nodeDic.find(key);
  if (found == _nodeDic.end()) throw std::out_of_range(key + " not in dictionary");
  return _nodes[found->second].data;
}

void MyJsonTool::LoadJson_ByJsonFilePath_ResourcesLoad(const std::string& resourcePath) {
  engine::Log::Info("resource path {}", resourcePath);
  LoadJson_ByJsonString(engine::resources::ContentRoot::LoadText(resourcePath));
}

void MyJsonTool::LoadJson_ByJsonFilePath_NotResourcesLoad(const std::string& filePath) {
  engine::Log::Info("file path {}", filePath);
  try {
    // A separate object takes the load because LoadJson_ByJsonString clears the nodes before it
    // can meet a repeated name; only a complete document is moved in.
    MyJsonTool loaded;
    loaded.LoadJson_ByJsonString(engine::resources::FileIO::ReadAllText(filePath));
    *this = std::move(loaded);
  } catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("{}: {}", filePath, Brief(error.what())));
  }
}

void MyJsonTool::LoadJson_ByJsonString(const std::string& jsonData) {
  Document parsed = engine::resources::FromJsonText<Document>(jsonData);
  _nodes.clear();
  _nodeDic.clear();
  for (Node& node : parsed.data) {
    // AddNode would quietly overwrite the earlier node of this name, so a repeat has to be caught
    // before the call.
    if (_nodeDic.contains(node.name)) throw std::invalid_argument("duplicate key: two nodes are named " + node.name);
    AddNode(node.name, std::move(node.data));
  }
}

std::string MyJsonTool::GetJsonString() const { return engine::resources::ToJsonText(Document{_nodes}); }

void MyJsonTool::SaveJson_ToJsonFilePath(const std::string& filePath) const {
  const std::string text = GetJsonString();
  engine::Log::Info("save {}, {}", text, filePath);
  RefuseFolder(filePath);
  engine::resources::FileIO::AtomicReplace(filePath, text);
}

std::vector<std::string> MyJsonTool::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_nodes.size());
  for (const Node& node : _nodes) keys.push_back(node.name);
  return keys;
}

}  // namespace game
