#pragma once
// The headless renderer: takes the Render stage of the frame and draws nothing, so headless
// runs (tests, autoplay, tools) go through the same frame order without touching GL. Owned
// by the headless run's set-up.

#include "engine/base/FrameSystem.h"

namespace engine::render {

class NullRenderer final : public FrameSystem {
 public:
  void Render(const Scene& /*scene*/) override { ++_framesSkipped; }
  unsigned long long FramesSkipped() const { return _framesSkipped; }

 private:
  unsigned long long _framesSkipped = 0;
};

}  // namespace engine::render
