#pragma once
// Keeps the UI laid out for the current window: at the LayOutUi stage, after the input
// system has published the frame's screen size, it hands that size to every enabled canvas
// and lays each one out, so every Update of the frame reads fresh element positions. Owned
// by the run's set-up; register it after the InputSystem.

#include "engine/base/FrameSystem.h"

namespace engine::ui {

class UiLayoutSystem final : public FrameSystem {
 public:
  void LayOutUi() override;
};

}  // namespace engine::ui
