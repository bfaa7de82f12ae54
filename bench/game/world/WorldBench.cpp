// Template copies and pools: instantiating a 30-object template cold and cycling pooled
// objects (which must not allocate), and building a 300-piece map cold and again from pools.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/game/BenchWorld.h"
#include "bench/support/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyPrefabLoader.h"

namespace {

using bench::BenchWorld;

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
  // A frame follows each cycle, as in a running game: it takes up what the scene noted for the
  // next frame (the objects switched on), which would otherwise pile up from cycle to cycle.
  const auto frame = [&world] { world.App->RunFrame(1.0f / 60.0f); };
  cycle();
  frame();
  cycle();
  frame();
  for (auto _ : state) {
    cycle();
    state.PauseTiming();
    frame();
    state.ResumeTiming();
  }
  // Counted over one cycle of its own, so the benchmark's own bookkeeping is not in it.
  bench::AllocationCounter allocations;
  cycle();
  const std::uint64_t made = allocations.Allocations();
  state.counters["allocs_per_cycle"] = static_cast<double>(made);
  state.SetItemsProcessed(state.iterations() * 1'000);
  if (made > 0) {
    state.SkipWithError(("a warm pool allocated " + std::to_string(made) + " times in a cycle: taking and giving back pooled objects must not").c_str());
  }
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
  // From warm pools the whole map is built inside the call; otherwise this measured only a start.
  if (builtInsideTheCall != static_cast<int>(state.iterations())) state.SkipWithError("the map was not built inside the call");
}

BENCHMARK(InstantiateTemplateCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(PooledGetAndRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildMapCold)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BuildMapFromPools)->Unit(benchmark::kMillisecond);

}  // namespace
