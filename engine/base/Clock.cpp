/*
 * Shifts the system clock to local time and to the year 1 epoch, unless a fixed value is set.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t Clock::NowTicks() {
  if (_fixed) return *_fixed;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // One hour east of UTC is 3600 s, or 36,000,000,000 ticks.
  const std::int64_t utcOffsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
  const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  return UnixEpochTicks + sinceEpoch + utcOffsetTicks;
}

}  // namespace engine
