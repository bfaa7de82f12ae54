// World position reads and writes in deep hierarchies: 1,000 chains of 10 objects (10,000 in
// all), where moving a chain's root makes every descendant's cached world matrix stale.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

constexpr int Chains = 1'000;
constexpr int Depth = 10;

// Roots and Leaves hold plain pointers into objects that Scene creates, and entry i of both
// belongs to the same chain.
struct Forest {
  engine::Scene Scene;
  std::vector<engine::GameObject*> Roots;
  std::vector<engine::GameObject*> Leaves;

  Forest() {
    for (int chain = 0; chain < Chains; ++chain) {
      engine::GameObject* node = &Scene.CreateObject("root");
      Roots.push_back(node);
      // Counting starts at 1 because the root is the first of the ten objects, so nine children
      // follow it.
      for (int level = 1; level < Depth; ++level) {
        node = &node->CreateChild("node");
        node->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        // Each turn adds to those above it, so the leaf ends up 9 x 10 = 90 degrees from its root
        // and its position depends on the whole chain.
        node->GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
      }
      Leaves.push_back(node);
    }
  }
};

// Nothing moves inside the loop, so passes after the first find the matrices already worked out.
void ReadLeafPositionsWhenCached(benchmark::State& state) {
  Forest forest;
  for (auto _ : state) {
    for (engine::GameObject* leaf : forest.Leaves) benchmark::DoNotOptimize(leaf->GetTransform().Position());
  }
  state.SetItemsProcessed(state.iterations() * Chains);
}

void MoveRootsThenReadLeaves(benchmark::State& state) {
  Forest forest;
  float x = 0.0f;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    x += 0.01f;
    // All roots move before the first leaf is read, so each read meets a stale chain.
    for (engine::GameObject* root : forest.Roots) root->GetTransform().SetPosition({x, 0.0f, 0.0f});
    for (engine::GameObject* leaf : forest.Leaves) benchmark::DoNotOptimize(leaf->GetTransform().Position());
  }
  allocations.ReportPerIteration(state);
  state.SetItemsProcessed(state.iterations() * Chains);
}

void WriteLeafWorldPositions(benchmark::State& state) {
  Forest forest;
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.01f;
    // The parents stay still here, and a leaf has no children to make stale.
    for (engine::GameObject* leaf : forest.Leaves) leaf->GetTransform().SetPosition({x, 1.0f, 2.0f});
  }
  state.SetItemsProcessed(state.iterations() * Chains);
}

BENCHMARK(ReadLeafPositionsWhenCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveRootsThenReadLeaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteLeafWorldPositions)->Unit(benchmark::kMicrosecond);

}  // namespace
