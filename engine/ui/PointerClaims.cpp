#include "engine/ui/PointerClaims.h"

#include <algorithm>

namespace engine::ui {
namespace {

bool StillDown(const input::InputFrame& frame, int pointer) {
  // The frame of the lift still counts, so the lift itself is seen as claimed.
  if (pointer == PointerClaims::MousePointer) return (frame.Mouse.Held || frame.Mouse.Up) && !frame.Mouse.Down;
  return std::any_of(frame.Touches.begin(), frame.Touches.end(), [pointer](const input::Touch& touch) {
    return touch.FingerId == pointer && touch.Phase != input::TouchPhase::Began;
  });
}

}  // namespace

void PointerClaims::Claim(int pointer) {
  if (IsClaimed(pointer)) return;
  // More simultaneous drags than slots cannot happen on a real screen; the oldest claim goes.
  if (_count == MaxClaims) {
    std::shift_left(_claimed.begin(), _claimed.end(), 1);
    --_count;
  }
  _claimed[_count++] = pointer;
}

bool PointerClaims::IsClaimed(int pointer) {
  return std::find(_claimed.begin(), _claimed.begin() + static_cast<std::ptrdiff_t>(_count), pointer) !=
         _claimed.begin() + static_cast<std::ptrdiff_t>(_count);
}

void PointerClaims::DropLifted(const input::InputFrame& frame) {
  const auto end = std::remove_if(_claimed.begin(), _claimed.begin() + static_cast<std::ptrdiff_t>(_count),
                                  [&frame](int pointer) { return !StillDown(frame, pointer); });
  _count = static_cast<std::size_t>(end - _claimed.begin());
}

}  // namespace engine::ui
