// Template copies and pools: instantiating a 30-object template cold and cycling pooled
// objects (which must not allocate), and building a 300-piece map cold and again from pools.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/Instantiate.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/core/GameComponents.h"
#include "game/data/MyJsonTool.h"
#include "game/world/MapNode.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyMapScanner.h"
#include "game/world/MyPrefabLoader.h"

namespace {

// A content folder with a 30-object template ("Crowd": a root, 5 limbs of 5 parts each, and
// 4 more parts) listed under its key, and a running scene with the registry and map handler.
class BenchWorld {
 public:
  BenchWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morrowhilldon-bench-XXXXXX").string();
    _folder = mkdtemp(pattern.data());
    engine::Log::SetLevel(engine::LogLevel::Error);
    Write("Prefabs/Crowd.prefab", CrowdTemplate());
    std::filesystem::create_directories(_folder / "Jsons/Prefab");
    game::MyJsonTool list;
    list.AddList("nodes", std::vector<game::PrefabPathNode>{{"Crowd", "Prefabs/Crowd"}});
    list.SaveJson_ToJsonFilePath((_folder / "Jsons/Prefab/PrefabPath.json").string(), game::MyJsonTool::Backup::None);

    game::RegisterGameComponents();
    engine::resources::ContentRoot::SetRoot(_folder);
    engine::TemplateLibrary::Clear();
    App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
    App->AddSystem(_templateLoads);
    Loader = &App->GetScene().CreateObject("MyPrefabLoader").AddComponent<game::MyPrefabLoader>();
    Loader->Init("Jsons/Prefab/PrefabPath");
    Handler = &App->GetScene().CreateObject("Map").AddComponent<game::MyMapHandler>();
    App->RunFrame(1.0f / 60.0f);
  }
  ~BenchWorld() {
    App.reset();
    engine::TemplateLibrary::Clear();
    engine::resources::ContentRoot::SetRoot({});
    std::filesystem::remove_all(_folder);
    engine::Log::SetLevel(engine::LogLevel::Info);
  }

  std::string MapOf(int pieces) const {
    std::vector<game::MapNode> nodes(static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
      nodes[static_cast<std::size_t>(i)].Key = "Crowd";
      nodes[static_cast<std::size_t>(i)].Name = "Piece_" + std::to_string(i);
      nodes[static_cast<std::size_t>(i)].Position = {static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f};
    }
    return game::MyMapScanner::ToMapJson(nodes);
  }

  std::unique_ptr<engine::Application> App;
  game::MyPrefabLoader* Loader = nullptr;
  game::MyMapHandler* Handler = nullptr;

 private:
  static std::string CrowdTemplate() {
    std::string limbs;
    for (int limb = 0; limb < 5; ++limb) {
      std::string part = R"({"name": "Tip", "transform": {"position": [0, 0.2, 0]}})";
      for (int depth = 0; depth < 4; ++depth) {
        part = R"({"name": "Part)" + std::to_string(depth) + R"(", "transform": {"position": [0, 0.2, 0]}, "children": [)" + part + "]}";
      }
      limbs += (limb ? "," : "") + part;
    }
    for (int extra = 0; extra < 4; ++extra) limbs += R"(, {"name": "Extra)" + std::to_string(extra) + "\"}";
    return R"({"name": "Crowd", "active": false, "components": [{"type": "MyObject"}, {"type": "MyPrefabDescription", "key": "Crowd"}], "children": [)" +
           limbs + "]}";
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((_folder / relative).parent_path());
    engine::resources::FileIO::AtomicReplace(_folder / relative, text);
  }

  std::filesystem::path _folder;
  engine::TemplateLoadSystem _templateLoads;
};

std::size_t CountObjects(const engine::GameObject& root) {
  std::size_t count = 1;
  for (const auto& child : root.Children()) count += CountObjects(*child);
  return count;
}

void InstantiateTemplateCold(benchmark::State& state) {
  BenchWorld world;
  const engine::GameObject& prototype = engine::TemplateLibrary::Load("Prefabs/Crowd");
  for (auto _ : state) {
    for (int i = 0; i < 1'000; ++i) {
      auto copy = engine::CloneTree(prototype);
      benchmark::DoNotOptimize(copy.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * 1'000);
  state.counters["objects_per_copy"] = static_cast<double>(CountObjects(prototype));
}

void PooledGetAndRelease(benchmark::State& state) {
  BenchWorld world;
  engine::GameObject& parent = world.App->GetScene().CreateObject("Users");
  std::vector<game::MyObject*> out(1'000);
  auto cycle = [&] {
    for (game::MyObject*& slot : out) {
      slot = world.Loader->Get("Crowd");
      engine::GameObject& object = slot->GetGameObject();
      object.SetParent(&parent, true);
      object.SetActive(true);
    }
    for (game::MyObject* object : out) object->Release_MyObject();
  };
  // Warm up: the pool holds as many objects as one cycle takes out, and every component has
  // had its Start, as in a running game.
  cycle();
  world.App->RunFrame(1.0f / 60.0f);
  cycle();
  for (auto _ : state) cycle();
  // Counted over one cycle of its own, so the benchmark's own bookkeeping is not in it.
  bench::AllocationCounter allocations;
  cycle();
  state.counters["allocs_per_cycle"] = static_cast<double>(allocations.Allocations());
  state.SetItemsProcessed(state.iterations() * 1'000);
}

void BuildMapCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      BenchWorld world;
      const std::string map = world.MapOf(300);
      state.ResumeTiming();
      world.Handler->GenerateMapByJsonString_Coroutine(map);
      while (!world.Handler->IsGenerateDone()) world.App->RunFrame(1.0f / 60.0f);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void BuildMapFromPools(benchmark::State& state) {
  BenchWorld world;
  const std::string map = world.MapOf(300);
  world.Handler->GenerateMapByJsonString_Coroutine(map);
  while (!world.Handler->IsGenerateDone()) world.App->RunFrame(1.0f / 60.0f);
  int builtInsideTheCall = 0;
  for (auto _ : state) {
    world.Handler->GenerateMapByJsonString_Coroutine(map);
    builtInsideTheCall += world.Handler->IsGenerateDone() ? 1 : 0;
  }
  state.counters["built_inside_call"] = builtInsideTheCall == static_cast<int>(state.iterations()) ? 1 : 0;
}

BENCHMARK(InstantiateTemplateCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(PooledGetAndRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildMapCold)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BuildMapFromPools)->Unit(benchmark::kMillisecond);

}  // namespace
