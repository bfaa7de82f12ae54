/*
 * Keeps one free list per 64-byte size class: Free pushes a block onto its list and Allocate pops
 * the latest. Empty and oversized requests go straight to the heap, but are still counted as in
 * use.
 */
#include "engine/tasks/SmallObjectPool.h"

#include <array>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t ClassCount = SmallObjectPool::LargestPooled / SmallObjectPool::Granule;

struct PoolState {
  std::array<std::vector<void*>, ClassCount> FreeBlocks;
  std::size_t InUse = 0;

  ~PoolState() {
    for (auto& blocks : FreeBlocks) {
      for (void* block : blocks) ::operator delete(block);
    }
  }
};

PoolState& State() {
  static PoolState state;
  return state;
}

// Rounds up to whole granules, counted from 0: 64 gives 0, 65 gives 1, 4096 gives 63. Size 0 would
// wrap around, so callers divert it first.
std::size_t ClassOf(std::size_t size) { return (size + SmallObjectPool::Granule - 1) / SmallObjectPool::Granule - 1; }

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
  PoolState& state = State();
  ++state.InUse;
  if (size == 0 || size > LargestPooled) return ::operator new(size);
  auto& blocks = state.FreeBlocks[ClassOf(size)];
  // Allocates the full class size, so the block can later serve any size of its class.
  if (blocks.empty()) return ::operator new((ClassOf(size) + 1) * Granule);
  void* block = blocks.back();
  blocks.pop_back();
  return block;
}

void SmallObjectPool::Free(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  PoolState& state = State();
  --state.InUse;
  if (size == 0 || size > LargestPooled) {
    ::operator delete(block);
    return;
  }
  auto& blocks = state.FreeBlocks[ClassOf(size)];
  try {
    blocks.push_back(block);
  } catch (...) {
    ::operator delete(block);  // out of memory for the free list: give the block back instead
  }
}

std::size_t SmallObjectPool::BlocksInUse() { return State().InUse; }

}  // namespace engine
