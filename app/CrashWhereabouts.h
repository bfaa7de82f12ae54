#pragma once
// Tells the crash reporter where the game is, at the end of every frame: the frame and game
// time, the scene, the map of the game under way and whether a map change or the focus pause
// holds it. Owned by RunGame for the run; formats into a buffer on the stack, so it costs no
// allocation.

#include "engine/base/FrameSystem.h"

namespace app {

class CrashWhereabouts : public engine::FrameSystem {
 public:
  void Render(const engine::Scene& scene) override;
};

}  // namespace app
