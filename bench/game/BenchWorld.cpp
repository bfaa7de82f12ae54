/*
 * Builds a throwaway content folder on disk, points the engine's content root at it and starts an
 * application whose scene holds the loader, map handler and tips area. The order matters:
 * templates and their list are written first, then the root is switched, and only then does the
 * loader read the list. Teardown undoes this in reverse, ending with the folder's removal.
 */
#include "bench/game/BenchWorld.h"

#include <stdlib.h>

#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "game/core/GameComponents.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MapNode.h"
#include "game/world/MyMapScanner.h"

namespace bench {
namespace {

std::string CrowdTemplate() {
  std::string limbs;
  for (int limb = 0; limb < 5; ++limb) {
    // Each limb is built from the inside out: Tip is wrapped by Part0, then Part1, up to Part3,
    // giving a chain of 5 objects. Five limbs, 4 extras and the root make 1 + 25 + 4 = 30.
    std::string part = R"({"name": "Tip", "transform": {"position": [0, 0.2, 0]}})";
    for (int depth = 0; depth < 4; ++depth) {
      part = R"({"name": "Part)" + std::to_string(depth) + R"(", "transform": {"position": [0, 0.2, 0]}, "children": [)" + part + "]}";
    }
    limbs += (limb ? "," : "") + part;
  }
  // The leading comma is valid JSON only because the limbs already stand before it.
  for (int extra = 0; extra < 4; ++extra) limbs += R"(, {"name": "Extra)" + std::to_string(extra) + "\"}";
  return R"({"name": "Crowd", "active": false, "components": [{"type": "MyObject"}, {"type": "MyPrefabDescription", "key": "Crowd"}], "children": [)" +
         limbs + "]}";
}

// The icon and text paths start at the template's root name, so renaming the root or a child means
// changing them too.
constexpr const char* TipTemplate = R"({
  "name": "GameTipsItem_UI", "active": false,
  "components": [{"type": "MyObject"}, {"type": "MyPrefabDescription", "key": "GameTipsItem_UI"},
                 {"type": "GameTipsItem_UI", "icon": "GameTipsItem_UI/Icon", "text": "GameTipsItem_UI/Label"}],
  "children": [{"name": "Icon", "components": [{"type": "Image"}]},
               {"name": "Label", "components": [{"type": "Text"}]}]})";

}  // namespace

BenchWorld::BenchWorld() {
  engine::Log::SetLevel(engine::LogLevel::Error);
  std::string pattern = (std::filesystem::temp_directory_path() / "morrowhilldon-bench-XXXXXX").string();
  // mkdtemp writes the folder's unique name over the X's in place, so the pattern must be a
  // mutable string.
  _folder = mkdtemp(pattern.data());
  Write("Prefabs/Crowd.prefab", CrowdTemplate());
  Write("Prefabs/GameTipsItem_UI.prefab", TipTemplate);
  std::filesystem::create_directories(_folder / "Jsons/Prefab");
  game::MyJsonTool list;
  list.AddList("nodes", std::vector<game::PrefabPathNode>{{"Crowd", "Prefabs/Crowd"}, {"GameTipsItem_UI", "Prefabs/GameTipsItem_UI"}});
  list.SaveJson_ToJsonFilePath((_folder / "Jsons/Prefab/PrefabPath.json").string());

  game::RegisterGameComponents();
  // Read before SetRoot replaces it, since the destructor needs the old root.
  _previousContent = engine::resources::ContentRoot::Root();
  engine::resources::ContentRoot::SetRoot(_folder);
  engine::TemplateLibrary::Clear();
  App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
  App->AddSystem(_templateLoads);
  Loader = &App->GetScene().CreateObject("MyPrefabLoader").AddComponent<game::MyPrefabLoader>();
  Loader->Init("Jsons/Prefab/PrefabPath");
  Handler = &App->GetScene().CreateObject("Map").AddComponent<game::MyMapHandler>();
  engine::GameObject& tipsArea = App->GetScene().CreateObject("Tips");
  Tips = &tipsArea.AddComponent<game::GameTips_UI>();
  Tips->contentTransform = &tipsArea.CreateChild("Content");
  App->RunFrame(1.0f / 60.0f);
}

BenchWorld::~BenchWorld() {
  // App is declared before _templateLoads, so by default it would be destroyed after that system.
  // Resetting it here ends it first; Loader, Handler and Tips dangle from then on.
  App.reset();
  engine::TemplateLibrary::Clear();
  engine::resources::ContentRoot::SetRoot(_previousContent);
  std::filesystem::remove_all(_folder);
  engine::Log::SetLevel(engine::LogLevel::Info);
}

std::string BenchWorld::MapOf(int pieces) const {
  std::vector<game::MapNode> nodes(static_cast<std::size_t>(pieces));
  for (int i = 0; i < pieces; ++i) {
    auto& node = nodes[static_cast<std::size_t>(i)];
    node.Key = "Crowd";
    node.Name = "Piece_" + std::to_string(i);
    // Rows of 20, 3 units apart: piece 45 lands at x = 5 * 3 = 15, z = 2 * 3 = 6.
    node.Position = {static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f};
  }
  return game::MyMapScanner::ToMapJson(nodes);
}

void BenchWorld::Write(const std::string& relative, const std::string& text) {
  std::filesystem::create_directories((_folder / relative).parent_path());
  engine::resources::FileIO::AtomicReplace(_folder / relative, text);
}

}  // namespace bench
