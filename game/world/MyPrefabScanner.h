#pragma once
// Writes the template path list: scans the content folder for template files whose root
// carries MyPrefabDescription, a folder's own files (sorted by name) before its sub-folders
// (sorted too), depth first, and saves the keys and resource paths found. Run by the content
// tool (morrowhilldon-tools scan-prefabs); as a component it scans when enabled.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/PrefabPathNode.h"

namespace game {

class MyPrefabScanner : public engine::Component {
  ENGINE_COMPONENT(MyPrefabScanner)

 public:
  // Where the list is written, relative to the content root.
  std::string _jsonPath = "Jsons/Prefab/PrefabPath.json";
  // The content root, absolute and ending in a separator; filled in by the scan when empty.
  std::string orvixResourcesRootPath;
  std::string extension = ".prefab";
  std::vector<PrefabPathNode> nodes;

  // Scans and writes the list; returns how many templates could not be read.
  int ScanPrefabs();

  void VisitFields(engine::FieldVisitor& visitor) override {
    visitor.Field("_jsonPath", _jsonPath);
    visitor.Field("orvixResourcesRootPath", orvixResourcesRootPath);
    visitor.Field("extension", extension);
  }

 protected:
  void OnEnable() override { ScanPrefabs(); }

 private:
  void TryInit();
  void ScanDirectory(const std::filesystem::path& path);
  void SaveToJson(const std::string& jsonPath) const;

  int _errors = 0;
};

}  // namespace game
