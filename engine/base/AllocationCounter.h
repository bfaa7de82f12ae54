#pragma once
// The program's one heap allocation counter. A counting object linked into a program (the
// engine_allocation_counting object library: the game and every benchmark) notes each
// allocation here; the counter counts those noted while counting is on. In a normal build the
// counting object takes over malloc, calloc, realloc and the aligned forms, so Count() sees
// what libraries and the GL driver allocate as well as operator new; in a sanitized build the
// sanitizer owns malloc and only operator new is counted (Seen() tells which). NewCount() is
// the part made through operator new, i.e. by C++ code such as the game's own, apart from the
// C libraries' and the driver's. Without the counting object (tests, tools) nothing is noted
// and both stay 0.
//
// Everything here is lock-free atomics and never allocates, so it can be called from inside
// malloc on any thread, also before static initialisation has finished.

#include <atomic>
#include <cstdint>

namespace engine {

class AllocationCounter {
 public:
  // What the counting object linked into this program sees.
  enum class Scope : std::uint8_t { Nothing, OperatorNew, Malloc };

  AllocationCounter() = delete;

  static void SetCounting(bool counting) { _counting.store(counting, std::memory_order_relaxed); }
  static bool Counting() { return _counting.load(std::memory_order_relaxed); }
  // Allocations noted while counting was on, since the program started.
  static std::uint64_t Count() { return _count.load(std::memory_order_relaxed); }
  // The part of Count() made through operator new.
  static std::uint64_t NewCount() { return _newCount.load(std::memory_order_relaxed); }
  // Called by the counting object for every allocation it sees (operator new included); one
  // relaxed load while counting is off.
  static void Note() {
    if (_counting.load(std::memory_order_relaxed)) _count.fetch_add(1, std::memory_order_relaxed);
  }
  // Called by the counting operator new, besides the Note of the allocation itself.
  static void NoteNew() {
    if (_counting.load(std::memory_order_relaxed)) _newCount.fetch_add(1, std::memory_order_relaxed);
  }

  static Scope Seen() {
    if (_seesMalloc.load(std::memory_order_relaxed)) return Scope::Malloc;
    return _seesNew.load(std::memory_order_relaxed) ? Scope::OperatorNew : Scope::Nothing;
  }
  // Called by the parts of the counting object as the program starts.
  static void SetSeesMalloc() { _seesMalloc.store(true, std::memory_order_relaxed); }
  static void SetSeesNew() { _seesNew.store(true, std::memory_order_relaxed); }

 private:
  static inline std::atomic<bool> _counting{false};
  static inline std::atomic<std::uint64_t> _count{0};
  static inline std::atomic<std::uint64_t> _newCount{0};
  static inline std::atomic<bool> _seesMalloc{false};
  static inline std::atomic<bool> _seesNew{false};
};

}  // namespace engine
