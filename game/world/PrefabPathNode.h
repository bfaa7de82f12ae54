#pragma once
// One entry of the template path list (content/Jsons/Prefab/PrefabPath.json): a template key
// and the resource path of its template, without extension, "/" between folders.

#include <string>

namespace game {

struct PrefabPathNode {
  std::string Key;
  std::string Path;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Key", self.Key);
    visit("Path", self.Path);
  }
  friend bool operator==(const PrefabPathNode&, const PrefabPathNode&) = default;
};

}  // namespace game
