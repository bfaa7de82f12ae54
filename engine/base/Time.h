#pragma once
// Frame time as game code reads it. The Application writes it once at the start of every
// frame; tests may write it directly. All values are for the main thread.
// Game time is counted in whole microseconds: adding up float frame lengths drifts (fifty
// 0.02 s steps came to less than a second), whole ticks do not.

#include <cmath>
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float DefaultFixedDeltaTime = 0.02f;
  static constexpr float DefaultHeadlessDeltaTime = 1.0f / 60.0f;

  static float DeltaTime() { return _deltaTime; }
  static float FixedDeltaTime() { return _fixedDeltaTime; }
  static constexpr std::int64_t TicksPerSecond = 1'000'000;

  // Game time since the run started: the sum of all delta times, each rounded to a tick.
  static double TimeSinceStart() { return static_cast<double>(_ticks) / static_cast<double>(TicksPerSecond); }
  static std::int64_t TicksSinceStart() { return _ticks; }
  // Whole ticks, rounded; an endless or undefined span becomes Never, far beyond any run and
  // still safe to add to the clock.
  static constexpr std::int64_t Never = INT64_MAX / 4;
  static std::int64_t ToTicks(double seconds) {
    const double ticks = seconds * static_cast<double>(TicksPerSecond);
    if (std::isnan(ticks) || ticks >= static_cast<double>(Never)) return Never;
    if (ticks <= -static_cast<double>(Never)) return -Never;
    return std::llround(ticks);
  }
  static std::uint64_t FrameCount() { return _frameCount; }

  // Begins a new frame that lasted `deltaTime` seconds.
  static void BeginFrame(float deltaTime) {
    _deltaTime = deltaTime;
    _ticks += ToTicks(deltaTime);
    ++_frameCount;
  }
  static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step; }
  static void Reset() {
    _deltaTime = 0.0f;
    _ticks = 0;
    _frameCount = 0;
    _fixedDeltaTime = DefaultFixedDeltaTime;
  }

 private:
  static inline float _deltaTime = 0.0f;
  static inline float _fixedDeltaTime = DefaultFixedDeltaTime;
  static inline std::int64_t _ticks = 0;
  static inline std::uint64_t _frameCount = 0;
};

}  // namespace engine
