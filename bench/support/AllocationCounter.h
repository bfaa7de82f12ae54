#pragma once
// Counts heap allocations so a benchmark can report how many one iteration makes. The counting
// global operator new/delete live in AllocationCounter.cpp, linked as object code into every
// benchmark program so they really replace the library's; safe to use from several threads.

#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

class AllocationCounter {
 public:
  // Total allocations made by this program so far, by any form of operator new.
  static std::uint64_t Count();

  // Starts a measured region.
  AllocationCounter() : _start(Count()) {}

  // Allocations since the region started.
  std::uint64_t Allocations() const { return Count() - _start; }

  // Sets the "allocs_per_iter" counter of `state` from the allocations since the region started,
  // averaged over the iterations. Use around the timing loop:
  //   bench::AllocationCounter allocations;
  //   for (auto _ : state) { ... }
  //   allocations.ReportPerIteration(state);
  // Marks the benchmark as failed when operator new is not actually being counted.
  void ReportPerIteration(benchmark::State& state) const;

  // True when a fresh allocation is seen by Count(), i.e. the replacement is in effect.
  static bool IsCounting();

 private:
  std::uint64_t _start;
};

}  // namespace bench
