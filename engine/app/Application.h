#pragma once
// The application: owns the scene and runs the frame loop. One frame, in this order:
//   1. frame start: input systems poll (this frame's touches, mouse and keys are fixed),
//      finished template loads are delivered, then the messages platform companions posted
//      reach their scene objects (engine/platform's channel), the UI is laid out for the screen
//   2. fixed steps, as many as the elapsed time needs (at most MaxFixedStepsPerFrame)
//   3. Start for components not yet started, then Update hooks
//   4. frame tasks resume
//   5. animators advance and fire their events
//   6. LateUpdate hooks
//   7. deferred destruction, render, frame-rate limiter
// Headless runs use a fixed delta time so every run is the same.
// While paused (the window lost the focus) a frame only polls, delivers loads, lays out the UI,
// destroys what was marked and renders: no fixed steps, hooks, tasks or animation run and the
// game time stands still, so the picture stays and nothing moves on unseen.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/FrameSystem.h"
#include "engine/core/Scene.h"

namespace engine {

struct ApplicationSettings {
  bool Headless = true;
  // Stop after this many frames; without it the loop runs until Quit.
  std::optional<std::uint64_t> FrameLimit;
  // The delta time of a headless frame.
  float HeadlessDeltaTime = 1.0f / 60.0f;
  // A window's frames step HeadlessDeltaTime too instead of the measured time, so a run that
  // plays itself is the same in a window as headless.
  bool FixedDeltaInWindow = false;
  std::filesystem::path DataFolder;
  // The display paces the frames (vsync): the application does not sleep to its frame rate.
  bool PacedByDisplay = false;
};

class Application {
 public:
  static constexpr int MaxFixedStepsPerFrame = 8;
  static constexpr float MaxDeltaTime = 0.25f;

  explicit Application(ApplicationSettings settings);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application, or nullptr.
  static Application* Current() { return _current; }

  Scene& GetScene() { return *_scene; }
  // Replaces the scene; the old one is torn down (OnDisable, OnDestroy) first.
  Scene& ReplaceScene(std::unique_ptr<Scene> scene);

  void AddSystem(FrameSystem& system);
  void RemoveSystem(FrameSystem& system);

  // Runs frames until Quit, the frame limit or a system stops the run; returns the exit code.
  int Run();
  // One turn of Run's loop without its wait, for a host that paces the frames itself (the
  // browser's main loop): false once the run is over (Quit, the frame limit, a system).
  bool StepFrame();
  // One frame of `deltaTime` seconds in the order above.
  void RunFrame(float deltaTime);

  // Takes effect from the next stage of the frame; the game time stops from the next frame.
  static void SetPaused(bool paused) { _paused = paused; }
  static bool Paused() { return _paused; }

  // Safe to call from a signal handler.
  static void Quit() { _quitRequested = true; }
  static bool QuitRequested() { return _quitRequested; }
  static void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
  static int TargetFrameRate() { return _targetFrameRate; }
  // The per-user folder for the save and the log.
  static const std::filesystem::path& PersistentDataPath() { return _dataFolder; }

  const ApplicationSettings& Settings() const { return _settings; }

 private:
  void RunFixedSteps(float deltaTime);
  void WaitForNextFrame(std::chrono::steady_clock::time_point frameStart);
  float MeasureDeltaTime();

  static inline Application* _current = nullptr;
  static inline std::atomic<bool> _quitRequested = false;
  static inline bool _paused = false;
  static inline int _targetFrameRate = 60;
  static inline std::filesystem::path _dataFolder;

  ApplicationSettings _settings;
  std::unique_ptr<Scene> _scene;
  std::vector<FrameSystem*> _systems;
  float _fixedAccumulator = 0.0f;
  std::optional<std::chrono::steady_clock::time_point> _lastFrame;
};

}  // namespace engine
