#pragma once
// An engine service that takes part in the frame (input, template loads, UI layout, physics,
// animation, rendering). The Application calls each stage on every registered system, in
// registration order, at the point of the frame order documented on Application.

namespace engine {

class Scene;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Frame start, first: the input backend polls and this frame's input is fixed.
  virtual void PollInput() {}
  // Frame start, second: asynchronous loads that finished are delivered to their requests.
  virtual void DeliverLoads() {}
  // Frame start, last: the UI is laid out for this frame's screen size.
  virtual void LayOutUi() {}
  virtual void FixedStep(float /*step*/) {}
  virtual void Animate(float /*deltaTime*/) {}
  virtual void Render(const Scene& /*scene*/) {}
  // False asks the application to stop (the window was closed, a screenshot run is done).
  virtual bool KeepRunning() { return true; }
};

}  // namespace engine
