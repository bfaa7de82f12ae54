#pragma once
// A JSON document of named nodes, each holding one value as its own JSON text: the save file
// (node "data", the saved game), every map file and the template path list (node "nodes", a
// list). Short-lived: made, filled by one load or by Add calls, read or written, dropped.
// Text layout: {"data":[{"name":KEY,"data":"<value's JSON text>"},...]}, nodes in the order
// their keys were first added.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/JsonRecord.h"

namespace game {

class MyJsonTool {
 public:
  struct Node {
    std::string name;
    std::string data;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& visit) {
      visit("name", self.name);
      visit("data", self.data);
    }
    friend bool operator==(const Node&, const Node&) = default;
  };

  // Wraps a value so a list is never written on its own: {"data": value}.
  template <class T>
  struct TempData {
    T data{};

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& visit) {
      visit("data", self.data);
    }
  };

  // Stores `obj` as JSON text under `key` (and writes the text to the log); an existing node
  // of that key is replaced in its place, a new one goes last.
  template <class T>
  void Add(const std::string& key, const T& obj) {
    std::string text = engine::resources::ToJsonText(obj);
    engine::Log::Info("{}", text);
    AddNode(key, std::move(text));
  }

  // A new value read from the node `key`. Throws std::out_of_range "KEY not in dictionary"
  // for a missing node, the parser's error or JsonRecordError for a text that does not fit.
  template <class T>
  T Get(const std::string& key) const {
    return engine::resources::FromJsonText<T>(NodeText(key));
  }

  template <class T>
  void AddList(const std::string& key, const std::vector<T>& list) {
    Add(key, TempData<std::vector<T>>{list});
  }

  template <class T>
  std::vector<T> GetList(const std::string& key) const {
    return Get<TempData<std::vector<T>>>(key).data;
  }

  // Loads the document from a text resource under the content root.
  void LoadJson_ByJsonFilePath_ResourcesLoad(const std::string& resourcePath);
  // Loads the document from a file on disk (the save file). Throws std::runtime_error that
  // names the file and says briefly why (a folder, unreadable, not a document); the nodes
  // stay as they were then.
  void LoadJson_ByJsonFilePath_NotResourcesLoad(const std::string& filePath);

  // Parses first; only a text that parses as a document replaces the nodes. Two nodes of one
  // name fail with std::invalid_argument, leaving the nodes before the repeated one.
  void LoadJson_ByJsonString(const std::string& jsonData);

  std::string GetJsonString() const;

  // Writes the document through an atomic replace, so a crash or a full disk leaves the whole
  // old file or the whole new one. Nothing on disk changes when building the text fails; a
  // folder where the file belongs is a std::runtime_error naming it, with nothing written.
  // Keeping the previous save as a backup is the save file's own rule (SavedGameFile).
  void SaveJson_ToJsonFilePath(const std::string& filePath) const;

  // The keys in node order.
  std::vector<std::string> Keys() const;

 private:
  void AddNode(const std::string& key, std::string text);
  const std::string& NodeText(const std::string& key) const;

  std::vector<Node> _nodes;
  std::unordered_map<std::string, std::size_t> _nodeDic;
};

}  // namespace game
