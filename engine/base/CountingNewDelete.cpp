// The operator new part of the counting object: the global operator new and delete are
// replaced, every form allocating with malloc (the aligned forms with aligned_alloc) and noting
// the allocation as one made by C++ code. In a normal build malloc itself is counted too
// (CountingMalloc.cpp), so the allocation is noted there; in a sanitized build, where the
// sanitizer owns malloc and the C functions cannot be taken over, this is all that counts, and
// what C code and the GL driver allocate goes unseen. Linked as object code into the game and
// the benchmarks.

#include <cstdlib>
#include <new>

#include "engine/base/AllocationCounter.h"

namespace engine {
namespace {

void Note() {
  AllocationCounter::NoteNew();
#ifndef MORROWHILLDON_COUNTS_MALLOC
  AllocationCounter::Note();
#endif
}

void* Allocate(std::size_t size) {
  Note();
  if (size == 0) size = 1;
  while (true) {
    if (void* memory = std::malloc(size)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Note();
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
  while (true) {
    if (void* memory = std::aligned_alloc(align, rounded)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

[[maybe_unused]] const bool SeenSet = (AllocationCounter::SetSeesNew(), true);

}  // namespace

}  // namespace engine

void* operator new(std::size_t size) { return engine::Allocate(size); }
void* operator new[](std::size_t size) { return engine::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return engine::AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return engine::AllocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return engine::AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return engine::AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return engine::AllocateAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return engine::AllocateAlignedNoThrow(size, alignment);
}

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
