/*
 * Reseeds the shared generator from the clock, then draws one integer.
 */
#include "game/roles/MyRandomTool.h"

#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

namespace game {

int MyRandomTool::GetRandomNum(int min, int max) {
  // The remainder's size stays below 100 million, so it fits 32 bits.
  const std::int64_t seed = engine::Clock::NowTicks() % 99999999;
  engine::Random::Seed(static_cast<std::uint32_t>(static_cast<std::int32_t>(seed)));
  return engine::Random::Range(min, max);
}

}  // namespace game
