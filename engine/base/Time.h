#pragma once
// Frame time as game code reads it. The Application writes it once at the start of every
// frame; tests may write it directly. All values are for the main thread.

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float DefaultFixedDeltaTime = 0.02f;
  static constexpr float DefaultHeadlessDeltaTime = 1.0f / 60.0f;

  static float DeltaTime() { return _deltaTime; }
  static float FixedDeltaTime() { return _fixedDeltaTime; }
  // Game time since the run started: the sum of all delta times.
  static double TimeSinceStart() { return _time; }
  static std::uint64_t FrameCount() { return _frameCount; }

  // Begins a new frame that lasted `deltaTime` seconds.
  static void BeginFrame(float deltaTime) {
    _deltaTime = deltaTime;
    _time += deltaTime;
    ++_frameCount;
  }
  static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step; }
  static void Reset() {
    _deltaTime = 0.0f;
    _time = 0.0;
    _frameCount = 0;
    _fixedDeltaTime = DefaultFixedDeltaTime;
  }

 private:
  static inline float _deltaTime = 0.0f;
  static inline float _fixedDeltaTime = DefaultFixedDeltaTime;
  static inline double _time = 0.0;
  static inline std::uint64_t _frameCount = 0;
};

}  // namespace engine
