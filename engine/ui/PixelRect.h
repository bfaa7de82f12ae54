#pragma once
// A screen rectangle in pixels (origin bottom-left), held as its centre and size, as the UI
// layout computes it for every element.

#include <cmath>

#include "engine/core/Math.h"

namespace engine::ui {

struct PixelRect {
  Vector2 Centre{0.0f};
  Vector2 Size{0.0f};

  Vector2 Min() const { return Centre - Size * 0.5f; }
  Vector2 Max() const { return Centre + Size * 0.5f; }
  // Strictly inside: a point on the edge belongs to neither of two touching rectangles.
  bool Contains(Vector2 point) const {
    return std::abs(point.x - Centre.x) < Size.x * 0.5f && std::abs(point.y - Centre.y) < Size.y * 0.5f;
  }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine::ui
