#pragma once
// Counts heap allocations so a benchmark can report how many one iteration makes. A view of
// the program's one counter (engine/base/AllocationCounter.h), whose counting object is linked
// into every benchmark program: at malloc level in a normal build, so allocations made by
// libraries and the GL driver count too; safe to use from several threads.

#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

class AllocationCounter {
 public:
  // Total allocations made by this program so far (malloc and friends, operator new).
  static std::uint64_t Count();

  // The part of Count() made through operator new (C++ code, the game's own among it).
  static std::uint64_t NewCount();

  // Starts a measured region.
  AllocationCounter() : _start(Count()), _newStart(NewCount()) {}

  // Allocations since the region started, and the part of them made through operator new.
  std::uint64_t Allocations() const { return Count() - _start; }
  std::uint64_t NewAllocations() const { return NewCount() - _newStart; }

  // Sets the "allocs_per_iter" counter of `state` from the allocations since the region started,
  // averaged over the iterations (and "new_allocs_per_iter" from the operator new part). Use around the timing loop:
  //   bench::AllocationCounter allocations;
  //   for (auto _ : state) { ... }
  //   allocations.ReportPerIteration(state);
  // Marks the benchmark as failed when operator new is not actually being counted.
  void ReportPerIteration(benchmark::State& state) const;

  // True when a fresh allocation is seen by Count(), i.e. the counting object is in effect.
  static bool IsCounting();
  // True when the count includes C allocations (malloc level), not operator new only.
  static bool SeesMalloc();

 private:
  std::uint64_t _start;
  std::uint64_t _newStart;
};

}  // namespace bench
