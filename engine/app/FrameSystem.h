#pragma once
// An engine service that takes part in the frame (input, physics, animation, rendering). The
// Application calls each stage on every registered system, in registration order, at the
// point of the frame order given on Application.

namespace engine {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PollInput() {}
  virtual void FixedStep(float /*step*/) {}
  virtual void Animate(float /*deltaTime*/) {}
  virtual void Render() {}
  // False asks the application to stop (the window was closed).
  virtual bool KeepRunning() { return true; }
};

}  // namespace engine
