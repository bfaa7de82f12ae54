#pragma once
// The autoplay run's allocation counter is the program's one counter (the executable links the
// engine_allocation_counting object, which sees every malloc): counting is switched on for the
// steady frames only.

#include "engine/base/AllocationCounter.h"

namespace app {

using AllocationCounter = engine::AllocationCounter;

}  // namespace app
