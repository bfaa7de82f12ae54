/*
 * Reduces raw 32-bit draws from one shared engine to a range.
 */
#include "engine/base/Random.h"

namespace engine {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value of the span equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  // With a span of 10 the limit is 4294967290, so the top six values are drawn again.
  std::uint64_t draw;
  do {
    draw = Engine()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  // The 24 bits kept fit a float exactly, so unit stays below 1.
  const float unit = static_cast<float>(Engine()() >> 8) / static_cast<float>(1u << 24);
  return min + (max - min) * unit;
}

}  // namespace engine
