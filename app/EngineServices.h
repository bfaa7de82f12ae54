#pragma once
// The engine services one run of the game uses, made from the command line and joined to the
// application's frame in the engine's order: input (with a recorder), template loads, the store
// companion and the message channel that carries its answers, and the UI layout poll first (the
// focus pause and the desktop keys right after the input); physics steps; animators advance; the renderer draws last. A windowed
// run opens its window first; a headless run uses scripted input and the null renderer.

#include <filesystem>
#include <memory>

#include "app/DesktopControls.h"
#include "app/RunOptions.h"
#include "app/autoplay/Autoplay.h"
#include "companion/StoreCompanion.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/app/FocusPause.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/MessageChannel.h"
#include "engine/render/Window.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLayoutSystem.h"

namespace app {

class EngineServices {
 public:
  // Registers every engine and game component type with the component registry.
  static void RegisterComponents();
  // Whether this run gets a window: not when --headless, not without a display (said in one
  // log line).
  static bool WantsWindow(const RunOptions& options);

  // Opens the window when `windowed`, loads the settings of `dataFolder` and, in a windowed
  // run, opens the sound; must outlive nothing but the application it serves. An autoplay run
  // writes its report in `dataFolder`.
  EngineServices(const RunOptions& options, bool windowed, const std::filesystem::path& dataFolder);
  ~EngineServices();
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  // Joins every service to the frame of `application` (call once, before the scene loads).
  void Attach(engine::Application& application);
  // True when the display paces the frames (vsync), so the application need not.
  bool PacedByDisplay() const { return _window && _window->VsyncEnabled(); }
  // The driver of an --autoplay run (nullptr otherwise).
  Autoplay* AutoplayDriver() const { return _autoplay; }

 private:
  void MakeInput(const RunOptions& options, const std::filesystem::path& dataFolder);

  const RunOptions& _options;
  std::unique_ptr<engine::render::Window> _window;
  std::unique_ptr<engine::input::InputBackend> _input;
  Autoplay* _autoplay = nullptr;
  std::unique_ptr<engine::input::Recorder> _recorder;
  std::unique_ptr<engine::input::InputSystem> _inputSystem;
  engine::FocusPause _focusPause;
  std::unique_ptr<DesktopControls> _desktop;
  engine::TemplateLoadSystem _templateLoads;
  std::shared_ptr<companion::StoreCompanion> _companion;
  std::unique_ptr<engine::platform::MessageChannel> _messages;
  engine::ui::UiLayoutSystem _uiLayout;
  engine::ui::FocusNavigator _focusNavigator;
  engine::physics::PhysicsWorld _physics;
  engine::animation::AnimationSystem _animation;
  std::unique_ptr<engine::FrameSystem> _renderer;
};

}  // namespace app
