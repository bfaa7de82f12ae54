#pragma once
// Gives every animation event name a small number for the run, so firing an event compares
// numbers instead of strings and allocates nothing. Process-wide, main thread only; names are
// added when clips load and when components register listeners, never while frames run.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::animation {

using AnimationEventId = std::uint32_t;

class AnimationEventNames {
 public:
  // The number of `name`, given out on first sight and the same for the whole run.
  static AnimationEventId Intern(std::string_view name);
  static const std::string& Name(AnimationEventId id);
};

}  // namespace engine::animation
