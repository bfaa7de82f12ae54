#pragma once
// How much work the UI layout really did: elements whose rectangle was computed anew and
// layout groups that arranged their children. Every layout step compares its inputs with
// the last ones first and counts only when they changed, so a still screen counts nothing.
// Static; read by benchmarks and tests, reset by whoever measures.

#include <cstdint>

namespace engine::ui {

class LayoutStats {
 public:
  LayoutStats() = delete;

  static std::uint64_t Placements() { return _placements; }
  static std::uint64_t Arrangements() { return _arrangements; }
  static void Reset() { _placements = _arrangements = 0; }

  static void CountPlacement() { ++_placements; }
  static void CountArrangement() { ++_arrangements; }

 private:
  static inline std::uint64_t _placements = 0;
  static inline std::uint64_t _arrangements = 0;
};

}  // namespace engine::ui
