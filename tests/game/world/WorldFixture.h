#pragma once
// A small world for the template registry and the map builder: a content folder of its own
// with a few templates and a template path list, and a running application whose scene holds
// the registry and the map handler.

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/world/MapNode.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyPrefabLoader.h"
#include "game/world/PrefabPathNode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class WorldFixture {
 public:
  // Templates: "Tree", "Rock" (stored active), "Marker" (with a RolePlacer), the tip
  // "GameTipsItem_UI" (icon and label), and two broken
  // entries: "Hollow" (a template without MyObject) and "Ghost" (no file at all).
  WorldFixture();
  ~WorldFixture();

  void WriteFile(const std::string& relative, const std::string& text);
  void WritePrefabList(const std::vector<game::PrefabPathNode>& nodes);
  static std::vector<game::PrefabPathNode> StandardList();
  static std::string MapText(const std::vector<game::MapNode>& nodes);
  static game::MapNode Node(std::string key, std::string name, engine::Vector3 position = {0, 0, 0});

  void RunFrames(int count = 1);
  template <class T = game::MyObject>
  std::shared_ptr<game::MyPrefabLoader::TaskData<T>> Request(const std::string& key) {
    auto request = game::MyPrefabLoader::MakeTaskData<T>();
    Loader->Get_Async<T>(key, request);
    return request;
  }

  TempDir Content;
  LogCapture Log;
  std::unique_ptr<engine::Application> App;
  engine::TemplateLoadSystem TemplateLoads;
  engine::GameObject* Registry = nullptr;
  game::MyPrefabLoader* Loader = nullptr;
  game::MyMapHandler* Handler = nullptr;
};

}  // namespace testing_support
