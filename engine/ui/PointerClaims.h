#pragma once
// Pointers (finger ids, or Button::MousePointerId for the left mouse button) that a scroll
// view has taken for a drag: a tap control ignores the lift of a claimed pointer, so a drag
// that began on a row scrolls the list and does not tap the row. A claim lasts until the
// pointer is lifted and one more frame has begun, so every control sees the lift as claimed
// whatever order the hooks run in. Static and fixed in size: claiming allocates nothing.

#include <array>
#include <cstddef>

#include "engine/input/InputFrame.h"

namespace engine::ui {

class PointerClaims {
 public:
  PointerClaims() = delete;

  static constexpr int MousePointer = -1;
  static constexpr std::size_t MaxClaims = 16;

  static void Claim(int pointer);
  static bool IsClaimed(int pointer);
  // Drops the claims of pointers that are not down in `frame` or went down anew in it;
  // called when a frame's input has been published.
  static void DropLifted(const input::InputFrame& frame);
  static void Reset() { _count = 0; }

 private:
  static inline std::array<int, MaxClaims> _claimed{};
  static inline std::size_t _count = 0;
};

}  // namespace engine::ui
