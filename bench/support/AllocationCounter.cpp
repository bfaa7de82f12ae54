/*
 * Measures the heap allocations of a benchmark region by subtracting the engine counter's totals
 * at its start from those at its end. Counting is switched on during static initialisation, and a
 * report first proves with a probe allocation that it works.
 */
#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <new>

#include "engine/base/AllocationCounter.h"

namespace bench {
namespace {

// A benchmark program counts from its first allocation to its last.
[[maybe_unused]] const bool CountingFromTheStart = (engine::AllocationCounter::SetCounting(true), true);

}  // namespace

std::uint64_t AllocationCounter::Count() { return engine::AllocationCounter::Count(); }
std::uint64_t AllocationCounter::NewCount() { return engine::AllocationCounter::NewCount(); }

bool AllocationCounter::SeesMalloc() {
  return engine::AllocationCounter::Seen() == engine::AllocationCounter::Scope::Malloc;
}

bool AllocationCounter::IsCounting() {
  const std::uint64_t before = Count();
  // Called directly rather than through a new-expression, which the compiler may elide.
  void* probe = ::operator new(sizeof(int));
  // Makes the compiler treat the pointer as used, so the pair of calls around it is not optimised
  // away.
  benchmark::DoNotOptimize(probe);
  ::operator delete(probe);
  return Count() > before;
}

void AllocationCounter::ReportPerIteration(benchmark::State& state) const {
  // Both totals are read before IsCounting(), whose own probe would otherwise be added to the
  // measured region.
  const auto made = static_cast<double>(Allocations());
  const auto madeByNew = static_cast<double>(NewAllocations());
  if (!IsCounting()) {
    state.SkipWithError("allocations are not being counted: the counting object is not linked in");
    return;
  }
  state.counters["allocs_per_iter"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  state.counters["new_allocs_per_iter"] = benchmark::Counter(madeByNew, benchmark::Counter::kAvgIterations);
}

}  // namespace bench
