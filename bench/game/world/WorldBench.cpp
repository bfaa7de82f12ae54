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
