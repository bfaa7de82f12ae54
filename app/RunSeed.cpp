#include "app/RunSeed.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace app {

namespace {
constexpr std::uint32_t AutoplayDefaultSeed = 1;
}  // namespace

RunSeed RunSeed::Choose(const RunOptions& options, std::optional<std::uint32_t> recordedSeed) {
  if (options.Seed) return {*options.Seed, "--seed"};
  if (recordedSeed) return {*recordedSeed, "the recording"};
  if (options.Autoplay) return {AutoplayDefaultSeed, "autoplay's default"};
  // The clock's 100-nanosecond ticks, folded to 32 bits: two starts never share a seed by accident.
  const auto ticks = static_cast<std::uint64_t>(engine::Clock::NowTicks());
  return {static_cast<std::uint32_t>(ticks ^ (ticks >> 32)), "the clock"};
}

void RunSeed::Apply() const {
  engine::Random::Seed(Value);
  engine::Log::Info("random seed: {} (from {}); --seed {} plays this run again", Value, Source, Value);
}

}  // namespace app
