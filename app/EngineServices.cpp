/*
 * Builds the window, input, sound and renderer that the run options call for and registers them
 * with the application in frame order. WantsWindow settles whether there is a window, and its
 * answer is meant for the constructor, which makes the window first because input and desktop
 * controls use it. MakeInput picks one input source and applies the run's seed. Attach then
 * creates the companion, the message channel and the renderer and adds every system, so it must
 * follow construction.
 */
#include "app/EngineServices.h"

#include <cstdlib>
#include <stdexcept>

#include "app/RunSeed.h"
#include "engine/base/Log.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "game/core/GameComponents.h"
#include "game/base/GameInfo.h"
#include "game/ui/Toast_UI.h"

namespace app {
namespace {

engine::render::WindowSettings WindowSettingsOf(const RunOptions& options) {
  engine::render::WindowSettings window;
  window.Width = options.WindowWidth;
  window.Height = options.WindowHeight;
  window.Fullscreen = options.Fullscreen;
  window.Title = game::GameInfo::Name();
#ifdef __EMSCRIPTEN__
  window.OpenGlEs = true;  // WebGL 2
#endif
  return window;
}

engine::render::RendererSettings RendererSettingsOf(const RunOptions& options) {
  engine::render::RendererSettings renderer;
  renderer.FontFile = options.FontFile;
  renderer.ScreenshotFile = options.ScreenshotFile;
  renderer.ScreenshotFrame = options.ScreenshotFrame;
  return renderer;
}

// Recorded play with --replay, otherwise idle.
std::unique_ptr<engine::input::ScriptedInputBackend> ScriptedInput(const RunOptions& options) {
  // With no recording a default backend stands in, so a headless run still has an input source.
  if (options.ReplayFile.empty()) return std::make_unique<engine::input::ScriptedInputBackend>();
  auto replay = std::make_unique<engine::input::ScriptedInputBackend>(
      engine::input::ScriptedInputBackend::FromRecording(options.ReplayFile));
  engine::Log::Info("replaying {} frames of input from {}", replay->FrameCount(), options.ReplayFile.string());
  return replay;
}

// The recording is opened first: a replay draws with the seed its recorded run had.
RunSeed SeedTheRun(const RunOptions& options, const engine::input::ScriptedInputBackend* replay) {
  // Without a replay there is no recorded seed, and Choose has only the options to go by.
  const RunSeed seed = RunSeed::Choose(options, replay != nullptr ? replay->RecordedSeed() : std::nullopt);
  seed.Apply();
  return seed;
}

}  // namespace

void EngineServices::RegisterComponents() { game::RegisterGameComponents(); }

bool EngineServices::WantsWindow(const RunOptions& options) {
  // An explicit headless run returns before the display is probed, so it logs no warning.
  if (options.Headless) return false;
  std::string why;
  if (engine::render::Window::DisplayAvailable(why)) return true;
  engine::Log::Warning("{}: running headless", why);
  return false;
}

EngineServices::EngineServices(const RunOptions& options, bool windowed, const std::filesystem::path& dataFolder)
    : _options(options) {
  if (!windowed && !options.ScreenshotFile.empty()) engine::Log::Warning("--screenshot needs a window: no screenshot is written");
  // Recording reads the window's events through SDL; without a window there is nothing to record.
  if (!windowed && !options.RecordFile.empty()) throw std::runtime_error("--record needs a window to read input from; this run has none");
  if (windowed) _window = std::make_unique<engine::render::Window>(WindowSettingsOf(options));
  MakeInput(options, dataFolder);
  // Headless runs stay silent unless an audio driver is asked for by name (SDL_AUDIODRIVER).
  const bool openSound = windowed || std::getenv("SDL_AUDIODRIVER") != nullptr;
  _desktop = std::make_unique<DesktopControls>(dataFolder, _window.get(), openSound, options.UiScale);
  // The callbacks are set after _desktop exists, since this one uses it. It captures this, so the
  // object must stay at its address while _focusPause can call it.
  _focusPause.OnPausedChanged = [this](bool paused) { _desktop->OnPausedChanged(paused); };
  _focusPause.OnEnteringBackground = [] { DesktopControls::SaveBeforeBackground(); };
}

EngineServices::~EngineServices() {
  // _companion is set only in Attach; if that never ran, there is nothing registered to remove.
  if (_companion) engine::platform::InteropClass::Unregister(companion::StoreCompanion::ClassName);
}

void EngineServices::MakeInput(const RunOptions& options, const std::filesystem::path& dataFolder) {
  // Real devices need a window and no replay: a windowed replay takes its input from the file
  // instead.
  const bool devices = _window && options.ReplayFile.empty();
  // The condition reads as (Autoplay or devices) ? none : scripted. Autoplay therefore wins over a
  // replay file, which is then not opened.
  std::unique_ptr<engine::input::ScriptedInputBackend> scripted = options.Autoplay || devices ? nullptr : ScriptedInput(options);
  // Applied before the bot and the recorder are made; both receive the same value, so a recording
  // carries the seed its run used.
  const RunSeed seed = SeedTheRun(options, scripted.get());
  if (options.Autoplay) {
    // The bot is the input device; a window's own backend still runs so the window answers.
    std::unique_ptr<engine::input::InputBackend> windowInput;
    if (_window) windowInput = std::make_unique<engine::input::SdlInputBackend>(_window->Handle());
    auto autoplay = std::make_unique<Autoplay>(seed.Value, dataFolder, std::move(windowInput));
    autoplay->SetBotShopping(!options.BotNoShopping);
    // A plain pointer taken before the move; _input owns the bot, so _autoplay is valid only as
    // long as _input holds it.
    _autoplay = autoplay.get();
    _input = std::move(autoplay);
  } else if (devices) {
    _input = std::make_unique<engine::input::SdlInputBackend>(_window->Handle());
    if (!options.RecordFile.empty()) _recorder = std::make_unique<engine::input::Recorder>(options.RecordFile, seed.Value);
  } else {
    _input = std::move(scripted);
  }
  // Refers to the backend without owning it, so _input must not be replaced while the input system
  // is in use.
  _inputSystem = std::make_unique<engine::input::InputSystem>(*_input);
  // Null when nothing is being recorded.
  _inputSystem->SetRecorder(_recorder.get());
}

// The order of AddSystem calls is the order the systems are registered in, so moving one changes
// what it sees of the others within a frame.
void EngineServices::Attach(engine::Application& application) {
  // Input first: the template loads and the UI layout of the frame read its state.
  application.AddSystem(*_inputSystem);
  application.AddSystem(_focusPause);
  application.AddSystem(*_desktop);
  application.AddSystem(_templateLoads);
  // The companion answers in the frame start; the channel then delivers the answers.
  _companion = std::make_shared<companion::StoreCompanion>(engine::Application::PersistentDataPath());
  _companion->SetToastSink(&game::Toast_UI::ShowOnInstance);
  engine::platform::InteropClass::Register(companion::StoreCompanion::ClassName, _companion);
  application.AddSystem(*_companion);
  // Asks for the scene at each call, so messages go to the scene current at that moment. The
  // application is captured by reference and must outlive the channel's use of it.
  _messages = std::make_unique<engine::platform::MessageChannel>([&application] { return &application.GetScene(); });
  application.AddSystem(*_messages);
  application.AddSystem(_uiLayout);
  application.AddSystem(_focusNavigator);
  application.AddSystem(_physics);
  application.AddSystem(_animation);
  if (_window) {
    auto renderer = std::make_unique<engine::render::GlRenderer>(*_window, RendererSettingsOf(_options));
    // Handed over before the move, while the concrete type is still known. A headless run skips
    // this, so the desktop controls keep a null renderer and take no screenshots.
    _desktop->SetRenderer(renderer.get());
    _renderer = std::move(renderer);
  } else {
    _renderer = std::make_unique<engine::render::NullRenderer>();
  }
  // Registered last, after input, layout, physics and animation.
  application.AddSystem(*_renderer);
}

}  // namespace app
