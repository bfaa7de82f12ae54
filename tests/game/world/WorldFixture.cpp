/*
 * Builds a throwaway game world on disk and in memory for tests. The constructor resets the shared
 * state, points the content root at the fixture's own folder, writes the templates and their path
 * list there, and then starts an application with the loader and the map handler in its scene. The
 * files come before Init because the loader is handed the path of that list. Tests then write
 * further files, request templates through Loader and advance time with RunFrames.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "game/core/GameComponents.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MyMapScanner.h"
#include "tests/support/ResetGameState.h"

namespace testing_support {

namespace {

// extra lands right behind the last component, so it must bring its own leading comma, as Marker's
// does. The key goes in unescaped and must not hold quotes or backslashes.
std::string PieceTemplate(const std::string& key, bool active, const std::string& extra = "") {
  return R"({"name": ")" + key + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "MyObject"}, {"type": "MyPrefabDescription", "key": ")" + key + "\"}" + extra +
         "]}";
}

}  // namespace

WorldFixture::WorldFixture() {
  testing_support::ResetGameState();
  game::RegisterGameComponents();
  engine::resources::ContentRoot::SetRoot(Content.Path());
  WriteFile("Prefabs/Tree.prefab", PieceTemplate("Tree", false));
  WriteFile("Prefabs/Rock.prefab", PieceTemplate("Rock", true));
  WriteFile("Prefabs/Markers/Marker.prefab", PieceTemplate("Marker", false, R"(, {"type": "RolePlacer"})"));
  // The icon and text paths start at the template's own name and go down to a child, so renaming a
  // child means changing its path too.
  WriteFile("Prefabs/UI/GameTipsItem_UI.prefab", R"({
    "name": "GameTipsItem_UI", "active": false,
    "components": [{"type": "MyObject"}, {"type": "MyPrefabDescription", "key": "GameTipsItem_UI"},
                   {"type": "GameTipsItem_UI", "icon": "GameTipsItem_UI/Icon", "text": "GameTipsItem_UI/Label"}],
    "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                 {"name": "Label", "components": [{"type": "Text"}]}]})");
  WriteFile("Prefabs/Hollow.prefab", R"({"name": "Hollow", "components": [{"type": "MyPrefabDescription", "key": "Hollow"}]})");
  WritePrefabList(StandardList());

  engine::ApplicationSettings settings;
  App = std::make_unique<engine::Application>(settings);
  App->AddSystem(TemplateLoads);
  Registry = &App->GetScene().CreateObject("MyPrefabLoader");
  Loader = &Registry->AddComponent<game::MyPrefabLoader>();
  Loader->Init("Jsons/Prefab/PrefabPath");
  engine::GameObject& map = App->GetScene().CreateObject("Map");
  Handler = &map.AddComponent<game::MyMapHandler>();
  App->RunFrame(1.0f / 60.0f);  // Start runs: the handler publishes itself
}

WorldFixture::~WorldFixture() {
  // Members are destroyed in reverse order of declaration, so without this line TemplateLoads
  // would go before the application it was added to.
  App.reset();
  testing_support::ResetGameState();
}

void WorldFixture::WriteFile(const std::string& relative, const std::string& text) {
  std::filesystem::create_directories((Content / relative).parent_path());
  engine::resources::FileIO::AtomicReplace(Content / relative, text);
}

void WorldFixture::WritePrefabList(const std::vector<game::PrefabPathNode>& nodes) {
  game::MyJsonTool document;
  document.AddList("nodes", nodes);
  std::filesystem::create_directories(Content / "Jsons/Prefab");
  document.SaveJson_ToJsonFilePath((Content / "Jsons/Prefab/PrefabPath.json").string());
  engine::resources::ContentRoot::ClearCache();
}

std::vector<game::PrefabPathNode> WorldFixture::StandardList() {
  return {{"Tree", "Prefabs/Tree"},
          {"Rock", "Prefabs/Rock"},
          {"Marker", "Prefabs/Markers/Marker"},
          {"GameTipsItem_UI", "Prefabs/UI/GameTipsItem_UI"},
          {"Hollow", "Prefabs/Hollow"},
          {"Ghost", "Prefabs/Ghost"}};
}

std::string WorldFixture::MapText(const std::vector<game::MapNode>& nodes) { return game::MyMapScanner::ToMapJson(nodes); }

game::MapNode WorldFixture::Node(std::string key, std::string name, engine::Vector3 position) {
  game::MapNode node;
  node.Key = std::move(key);
  node.Name = std::move(name);
  node.Position = position;
  return node;
}

// Each frame is a sixtieth of a second, so 60 frames pass one second of game time; a count of zero
// or less runs none.
void WorldFixture::RunFrames(int count) {
  for (int i = 0; i < count; ++i) App->RunFrame(1.0f / 60.0f);
}

}  // namespace testing_support
