#pragma once
// A screen rectangle in pixels (origin bottom-left), held as its centre and size, as the UI
// layout computes it for every element.

#include <algorithm>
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
  bool IsEmpty() const { return Size.x <= 0.0f || Size.y <= 0.0f; }
  bool Overlaps(const PixelRect& other) const { return !Intersect(*this, other).IsEmpty(); }
  // The common part of two rectangles; empty (zero size) when they do not overlap.
  static PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const Vector2 low = glm::max(a.Min(), b.Min());
    const Vector2 high = glm::min(a.Max(), b.Max());
    if (high.x <= low.x || high.y <= low.y) return PixelRect{(low + high) * 0.5f, Vector2(0.0f)};
    return PixelRect{(low + high) * 0.5f, high - low};
  }
  static PixelRect FromMinMax(Vector2 min, Vector2 max) { return PixelRect{(min + max) * 0.5f, max - min}; }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine::ui
