#pragma once
// One finger as the Input service reports it for the current frame. Screen positions are in
// pixels with the origin at the bottom-left of the window, +y up.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine::input {

// Numbered as the game's touch handling expects them.
enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  // Small and stable while the finger is down; how ids are reused is the backend's choice.
  int FingerId = 0;
  Vector2 Position{0.0f};
  // Movement since the previous frame, in pixels.
  Vector2 DeltaPosition{0.0f};
  // 0..1 where the device measures it, else 0 (mouse) or 1.
  float Pressure = 0.0f;
  TouchPhase Phase = TouchPhase::Began;

  bool operator==(const Touch&) const = default;
};

}  // namespace engine::input
