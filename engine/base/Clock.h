#pragma once
// The local wall clock in 100-nanosecond ticks since 0001-01-01 00:00 (the calendar the save
// format counts in). Tests fix it with SetFixedTicks.

#include <cstdint>
#include <optional>

namespace engine {

class Clock {
 public:
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  // 1970-01-01 00:00 in ticks since year 1.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  static std::int64_t NowTicks();
  static void SetFixedTicks(std::int64_t ticks) { _fixed = ticks; }
  static void UseSystemClock() { _fixed.reset(); }

 private:
  static inline std::optional<std::int64_t> _fixed;
};

}  // namespace engine
