// Start-up cost of the static tables: reading and parsing all seven shipped CSV tables.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/support/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "game/data/MyCommonData.h"

namespace {

void UseShippedContent() {
  engine::Log::SetLevel(engine::LogLevel::Off);
}

// Files read anew each time (from the page cache), as at a real start-up.
void BM_InitAllTables_ReadingFiles(benchmark::State& state) {
  UseShippedContent();
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    game::MyCommonData::Clear();
    engine::resources::ContentRoot::ClearCache();
    game::MyCommonData::Init();
    benchmark::DoNotOptimize(&game::MyCommonData::Key_MapData_Dic());
  }
  allocations.ReportPerIteration(state);
}
BENCHMARK(BM_InitAllTables_ReadingFiles);

// The table texts already cached: splitting, parsing numbers and building the tables.
void BM_InitAllTables_CachedTexts(benchmark::State& state) {
  UseShippedContent();
  game::MyCommonData::Clear();
  game::MyCommonData::Init();
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    game::MyCommonData::Clear();
    game::MyCommonData::Init();
    benchmark::DoNotOptimize(&game::MyCommonData::Key_MapData_Dic());
  }
  allocations.ReportPerIteration(state);
}
BENCHMARK(BM_InitAllTables_CachedTexts);

}  // namespace
