// The counting object of a normal build: takes over the C allocation functions for the whole
// program (the executable's definitions come first for every shared library too, the GL driver
// included) and notes each allocation with the AllocationCounter before handing it to glibc's
// own allocator. Linked as object code into the game and the benchmarks only, next to
// CountingNewDelete.cpp; never into a sanitized build, whose sanitizer must own malloc.

#include <cerrno>
#include <cstddef>

#include "engine/base/AllocationCounter.h"

extern "C" {

// glibc's allocator under its own names; what malloc and friends call when nobody replaces them.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) noexcept {
  engine::AllocationCounter::Note();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  engine::AllocationCounter::Note();
  return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) noexcept {
  // Shrinking to nothing frees; anything else may move the block, so it counts.
  if (memory == nullptr || size != 0) engine::AllocationCounter::Note();
  return __libc_realloc(memory, size);
}

void free(void* memory) noexcept { __libc_free(memory); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  engine::AllocationCounter::Note();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  engine::AllocationCounter::Note();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) noexcept {
  const bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
  if (!powerOfTwo || alignment % sizeof(void*) != 0) return EINVAL;
  engine::AllocationCounter::Note();
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *memory = block;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  engine::AllocationCounter::Note();
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  engine::AllocationCounter::Note();
  return __libc_pvalloc(size);
}

}  // extern "C"

namespace {

[[maybe_unused]] const bool SeenSet = (engine::AllocationCounter::SetSeesMalloc(), true);

}  // namespace
