#include "engine/app/Application.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace engine {

Application::Application(ApplicationSettings settings)
    : _settings(std::move(settings)), _scene(std::make_unique<Scene>("Empty")) {
  if (_current != nullptr) throw std::logic_error("only one Application may run at a time");
  _current = this;
  _quitRequested = false;
  _paused = false;
  _dataFolder = _settings.DataFolder;
  Time::Reset();
}

Application::~Application() {
  _scene.reset();
  _current = nullptr;
}

Scene& Application::ReplaceScene(std::unique_ptr<Scene> scene) {
  if (!scene) throw std::invalid_argument("ReplaceScene was given no scene");
  _scene.reset();
  _scene = std::move(scene);
  // The new scene's objects get Awake and Start before the next frame begins; waits they
  // begin then count from the game time of now, not from the scene's zero.
  _scene->BeginFrame(Time::FrameCount(), Time::TimeSinceStart());
  return *_scene;
}

void Application::AddSystem(FrameSystem& system) { _systems.push_back(&system); }

void Application::RemoveSystem(FrameSystem& system) { std::erase(_systems, &system); }

int Application::Run() {
  while (true) {
    const auto frameStart = std::chrono::steady_clock::now();
    if (!StepFrame()) break;
    // A bounded headless run is a test or a tool: it runs as fast as it can.
    const bool asFastAsPossible = _settings.Headless && _settings.FrameLimit;
    if (!asFastAsPossible && !_settings.PacedByDisplay) WaitForNextFrame(frameStart);
  }
  return 0;
}

bool Application::StepFrame() {
  if (_quitRequested) return false;
  if (_settings.FrameLimit && Time::FrameCount() >= *_settings.FrameLimit) return false;
  const bool fixedDelta = _settings.Headless || _settings.FixedDeltaInWindow;
  const float deltaTime = fixedDelta ? _settings.HeadlessDeltaTime : MeasureDeltaTime();
  RunFrame(deltaTime);
  return std::all_of(_systems.begin(), _systems.end(), [](FrameSystem* s) { return s->KeepRunning(); });
}

void Application::RunFrame(float deltaTime) {
  // A frame that began paused lasted no game time; the frame that pauses still counts, as
  // the game ran until its input said otherwise.
  Time::BeginFrame(_paused ? 0.0f : deltaTime);
  _scene->BeginFrame(Time::FrameCount(), Time::TimeSinceStart());
  for (FrameSystem* system : _systems) system->PollInput();
  for (FrameSystem* system : _systems) system->DeliverLoads();
  for (FrameSystem* system : _systems) system->LayOutUi();
  if (_paused) {
    _scene->FlushDestroyed();
    for (FrameSystem* system : _systems) system->Render(*_scene);
    return;
  }
  RunFixedSteps(Time::DeltaTime());
  _scene->RunStarts();
  _scene->RunUpdates();
  _scene->ResumeTasks();
  for (FrameSystem* system : _systems) system->Animate(deltaTime);
  _scene->RunLateUpdates();
  _scene->FlushDestroyed();
  for (FrameSystem* system : _systems) system->Render(*_scene);
}

void Application::RunFixedSteps(float deltaTime) {
  const float step = Time::FixedDeltaTime();
  _fixedAccumulator += deltaTime;
  int steps = 0;
  while (_fixedAccumulator >= step && steps < MaxFixedStepsPerFrame) {
    for (FrameSystem* system : _systems) system->FixedStep(step);
    _fixedAccumulator -= step;
    ++steps;
  }
  // A long frame drops the time it could not catch up on instead of spiralling.
  if (steps == MaxFixedStepsPerFrame) _fixedAccumulator = std::min(_fixedAccumulator, step);
}

float Application::MeasureDeltaTime() {
  const auto now = std::chrono::steady_clock::now();
  if (!_lastFrame) _lastFrame = now;
  const float elapsed = std::chrono::duration<float>(now - *_lastFrame).count();
  _lastFrame = now;
  return std::clamp(elapsed, 0.0f, MaxDeltaTime);
}

void Application::WaitForNextFrame(std::chrono::steady_clock::time_point frameStart) {
  if (_targetFrameRate <= 0) return;
  const auto frameLength = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / _targetFrameRate));
  std::this_thread::sleep_until(frameStart + frameLength);
}

}  // namespace engine
