#pragma once
// Recycles small blocks (coroutine frames of frame tasks, request handles) by size class, so a
// steady stream of short tasks allocates nothing once warmed up. Blocks are kept for the run.
// Main thread only, like everything that starts tasks.

#include <cstddef>
#include <memory>
#include <new>

namespace engine {

class SmallObjectPool {
 public:
  static constexpr std::size_t Granule = 64;
  static constexpr std::size_t LargestPooled = 4096;

  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
  // Blocks handed out and not yet returned (for tests and leak checks).
  static std::size_t BlocksInUse();
};

// An allocator over the pool, for std::allocate_shared and containers.
template <class T>
struct PooledAllocator {
  using value_type = T;
  PooledAllocator() = default;
  template <class U>
  PooledAllocator(const PooledAllocator<U>&) {}  // NOLINT(google-explicit-constructor): allocator rebinding
  T* allocate(std::size_t count) { return static_cast<T*>(SmallObjectPool::Allocate(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { SmallObjectPool::Free(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const PooledAllocator<U>&) const {
    return true;
  }
};

}  // namespace engine
