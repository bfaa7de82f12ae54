/*
 * Replaces the program's global operator new and delete, so that requests made through new raise
 * one shared count before malloc or aligned_alloc serves them. An AllocationCounter notes the
 * count when it is constructed and later subtracts it, so regions may overlap or nest without a
 * reset. Allocations by other threads during a region are included, while direct calls to malloc
 * are not.
 */
#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

// Constant-initialized, so it is ready even when another file's static constructor allocates
// before main. Relaxed order is enough because only the total matters and no other data is
// published through it.
std::atomic<std::uint64_t> allocations{0};

// Counts a request once, however often the loop retries it. The new handler may free memory, so
// malloc is tried again after each call; with no handler installed the failure becomes bad_alloc.
void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the loop would take for exhausted memory.
  if (size == 0) size = 1;
  for (;;) {
    if (void* memory = std::malloc(size)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // Size 20 with alignment 16 rounds to 35 / 16 * 16 = 32; size 0 takes one whole alignment unit.
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
  for (;;) {
    if (void* memory = std::aligned_alloc(align, rounded)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

// Turns the bad_alloc of a throwing allocator into the null that the nothrow forms of new must
// return.
template <class F>
void* NoThrow(F allocate) noexcept {
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

std::uint64_t AllocationCounter::Count() { return allocations.load(std::memory_order_relaxed); }

bool AllocationCounter::IsCounting() {
  const std::uint64_t before = Count();
  // Called directly rather than through a new-expression, which the compiler may elide.
  void* probe = ::operator new(sizeof(int));
  benchmark::DoNotOptimize(probe);
  ::operator delete(probe);
  return Count() > before;
}

void AllocationCounter::ReportPerIteration(benchmark::State& state) const {
  // Read before IsCounting, whose probe allocates and would otherwise add one to the result.
  const auto made = static_cast<double>(Allocations());
  if (!IsCounting()) {
    state.SkipWithError("operator new is not replaced: allocations cannot be counted");
    return;
  }
  // kAvgIterations divides by the iterations run: 3000 allocations over 1000 iterations report 3.
  state.counters["allocs_per_iter"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

}  // namespace bench

void* operator new(std::size_t size) { return bench::Allocate(size); }
void* operator new[](std::size_t size) { return bench::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return bench::NoThrow([size] { return bench::Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return bench::NoThrow([size] { return bench::Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return bench::AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return bench::AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::NoThrow([size, alignment] { return bench::AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return bench::NoThrow([size, alignment] { return bench::AllocateAligned(size, alignment); });
}

// malloc and aligned_alloc memory are both released by free, so every delete form is the same.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
