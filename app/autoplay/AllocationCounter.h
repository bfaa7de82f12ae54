#pragma once
// Counts the program's heap allocations while an autoplay run asks for it. The executable's
// replacement of the global operator new (CountingNewDelete.cpp, compiled only into the
// executable, so tests and tools keep the standard one) notes every allocation here. Off by
// default: a noted allocation then costs one relaxed atomic load.

#include <atomic>
#include <cstdint>

namespace app {

class AllocationCounter {
 public:
  AllocationCounter() = delete;

  static void SetCounting(bool counting) { _counting.store(counting, std::memory_order_relaxed); }
  static bool Counting() { return _counting.load(std::memory_order_relaxed); }
  // Allocations noted while counting was on, since the program started.
  static std::uint64_t Count() { return _count.load(std::memory_order_relaxed); }
  static void Note() {
    if (_counting.load(std::memory_order_relaxed)) _count.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  static inline std::atomic<bool> _counting{false};
  static inline std::atomic<std::uint64_t> _count{0};
};

}  // namespace app
