// The one allocation counter, as the game and the benchmarks link it: C allocations (the way
// libraries and the GL driver allocate) and operator new both count while counting is on, the
// operator new part apart; nothing counts while it is off. A sanitized build counts operator
// new only, since its sanitizer owns malloc.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/base/AllocationCounter.h"

namespace {

using engine::AllocationCounter;

// Through a volatile pointer, so the compiler cannot pair and drop the calls.
void* (*volatile CMalloc)(std::size_t) = std::malloc;
void* (*volatile CCalloc)(std::size_t, std::size_t) = std::calloc;
void* (*volatile CRealloc)(void*, std::size_t) = std::realloc;
void (*volatile CFree)(void*) = std::free;

class AllocationCounterTest : public testing::Test {
 protected:
  void SetUp() override { AllocationCounter::SetCounting(true); }
  void TearDown() override { AllocationCounter::SetCounting(false); }
  static bool SeesMalloc() { return AllocationCounter::Seen() == AllocationCounter::Scope::Malloc; }
};

TEST_F(AllocationCounterTest, TheCountingObjectIsLinkedIn) {
  EXPECT_NE(AllocationCounter::Seen(), AllocationCounter::Scope::Nothing);
}

TEST_F(AllocationCounterTest, OperatorNewCountsAsANewAllocation) {
  const std::uint64_t before = AllocationCounter::Count();
  const std::uint64_t newBefore = AllocationCounter::NewCount();
  auto single = std::make_unique<int>(7);
  auto array = std::make_unique<int[]>(64);
  EXPECT_EQ(AllocationCounter::NewCount() - newBefore, 2u);
  // Each is one allocation, seen once, whether at malloc level or at operator new.
  EXPECT_EQ(AllocationCounter::Count() - before, 2u);
}

TEST_F(AllocationCounterTest, CAllocationsCountButNotAsNew) {
  if (!SeesMalloc()) GTEST_SKIP() << "sanitized build: its sanitizer owns malloc, only operator new counts";
  const std::uint64_t before = AllocationCounter::Count();
  const std::uint64_t newBefore = AllocationCounter::NewCount();
  void* a = CMalloc(24);
  void* b = CCalloc(4, 16);
  a = CRealloc(a, 4096);
  void* aligned = nullptr;
  ASSERT_EQ(posix_memalign(&aligned, 64, 256), 0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  void* c = std::aligned_alloc(128, 512);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 128, 0u);
  CFree(a);
  CFree(b);
  CFree(aligned);
  CFree(c);
  EXPECT_EQ(AllocationCounter::Count() - before, 5u);
  EXPECT_EQ(AllocationCounter::NewCount(), newBefore);
}

TEST_F(AllocationCounterTest, AllocationsOfOtherThreadsCount) {
  if (!SeesMalloc()) GTEST_SKIP() << "sanitized build: only operator new counts";
  const std::uint64_t before = AllocationCounter::Count();
  std::thread worker([] { CFree(CMalloc(100)); });
  worker.join();
  // The thread's start allocates too; the worker's own allocation is among what was seen.
  EXPECT_GE(AllocationCounter::Count() - before, 1u);
}

TEST_F(AllocationCounterTest, NothingCountsWhileCountingIsOff) {
  AllocationCounter::SetCounting(false);
  const std::uint64_t before = AllocationCounter::Count();
  const std::uint64_t newBefore = AllocationCounter::NewCount();
  auto value = std::make_unique<double>(1.0);
  CFree(CMalloc(32));
  EXPECT_EQ(AllocationCounter::Count(), before);
  EXPECT_EQ(AllocationCounter::NewCount(), newBefore);
}

TEST_F(AllocationCounterTest, PosixMemalignRefusesABadAlignmentWithoutCounting) {
  // The sanitizer's own posix_memalign treats a bad alignment as a fault and stops the program.
  if (!SeesMalloc()) GTEST_SKIP() << "sanitized build: its sanitizer owns posix_memalign";
  const std::uint64_t before = AllocationCounter::Count();
  void* memory = nullptr;
  EXPECT_EQ(posix_memalign(&memory, 24, 64), EINVAL);
  EXPECT_EQ(memory, nullptr);
  EXPECT_EQ(AllocationCounter::Count(), before);
}

}  // namespace
