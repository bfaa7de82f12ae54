#include "app/GameRun.h"

#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/app/DataFolder.h"
#include "engine/app/Log.h"
#include "engine/app/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recorder.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Window.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/SceneLoader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/core/GameComponents.h"
#include "game/core/GameInfo.h"

namespace app {
namespace {

std::filesystem::path ChooseContentFolder(const RunOptions& options) {
  if (!options.ContentFolder.empty()) return std::filesystem::absolute(options.ContentFolder).lexically_normal();
  return std::filesystem::absolute("content").lexically_normal();
}

// Loads the scene's file; a run whose scene has no file yet gets an empty scene.
void StartScene(engine::Application& application, const std::string& sceneName) {
  if (std::filesystem::exists(engine::resources::ContentRoot::Root() / "Scenes" / (sceneName + ".scene"))) {
    engine::SceneLoader::Load(application, sceneName);
    engine::Log::Info("scene '{}' loaded", sceneName);
    return;
  }
  application.ReplaceScene(std::make_unique<engine::Scene>(sceneName));
  engine::Log::Warning("scene '{}' has no file in Scenes/; running an empty scene", sceneName);
}

// Headless input is a timeline: recorded play with --replay, otherwise idle.
engine::input::ScriptedInputBackend MakeHeadlessInput(const RunOptions& options) {
  // Recording reads the window's events through SDL; without a window there is nothing to record.
  if (!options.RecordFile.empty()) throw std::runtime_error("--record needs a window to read input from; this run has none");
  if (options.ReplayFile.empty()) return engine::input::ScriptedInputBackend{};
  engine::input::ScriptedInputBackend replay = engine::input::ScriptedInputBackend::FromRecording(options.ReplayFile);
  engine::Log::Info("replaying {} frames of input from {}", replay.FrameCount(), options.ReplayFile.string());
  return replay;
}

// A window opens unless the run is headless or there is no display to open it on; then the
// run says so in one line and goes on headless.
bool OpenWindow(const RunOptions& options) {
  if (options.Headless) return false;
  std::string why;
  if (engine::render::Window::DisplayAvailable(why)) return true;
  engine::Log::Warning("{}: running headless", why);
  return false;
}

engine::render::WindowSettings WindowSettingsOf(const RunOptions& options) {
  engine::render::WindowSettings window;
  window.Width = options.WindowWidth;
  window.Height = options.WindowHeight;
  window.Fullscreen = options.Fullscreen;
  window.Title = game::GameInfo::Name();
  return window;
}

engine::render::RendererSettings RendererSettingsOf(const RunOptions& options) {
  engine::render::RendererSettings renderer;
  renderer.FontFile = options.FontFile;
  renderer.ScreenshotFile = options.ScreenshotFile;
  renderer.ScreenshotFrame = options.ScreenshotFrame;
  return renderer;
}

}  // namespace

std::string VersionLine() { return fmt::format("{} {}", game::GameInfo::Name(), game::GameInfo::Version()); }

void RequestQuit() { engine::Application::Quit(); }

int RunGame(const RunOptions& options) {
  try {
    engine::Log::SetLevel(engine::Log::ParseLevel(options.LogLevel));
    const std::filesystem::path dataFolder =
        engine::DataFolder::Resolve(game::GameInfo::Organization(), game::GameInfo::Name(), options.SaveFolder);
    engine::Log::OpenFile(dataFolder / "morrowhilldon.log");
    const std::filesystem::path contentFolder = ChooseContentFolder(options);
    engine::resources::ContentRoot::SetRoot(contentFolder);
    game::RegisterGameComponents();
    engine::render::RegisterComponents();

    engine::Log::Info("{} starting", VersionLine());
    engine::Log::Info("data folder: {}", dataFolder.string());
    engine::Log::Info("content folder: {}", contentFolder.string());

    const bool windowed = OpenWindow(options);
    if (!windowed && !options.ScreenshotFile.empty()) engine::Log::Warning("--screenshot needs a window: no screenshot is written");
    engine::ApplicationSettings settings;
    settings.Headless = !windowed;
    settings.FrameLimit = options.Frames;
    settings.DataFolder = dataFolder;
    // The window outlives the application, and the renderer (declared after it) dies first.
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::input::InputBackend> input;
    std::unique_ptr<engine::input::Recorder> recorder;
    if (windowed) {
      window = std::make_unique<engine::render::Window>(WindowSettingsOf(options));
      if (!options.ReplayFile.empty()) {
        input = std::make_unique<engine::input::ScriptedInputBackend>(MakeHeadlessInput(options));
      } else {
        input = std::make_unique<engine::input::SdlInputBackend>(window->Handle());
        if (!options.RecordFile.empty()) recorder = std::make_unique<engine::input::Recorder>(options.RecordFile);
      }
    } else {
      input = std::make_unique<engine::input::ScriptedInputBackend>(MakeHeadlessInput(options));
    }
    engine::Application application(settings);
    // Input first: the template loads and the UI layout of the frame read its state.
    engine::input::InputSystem inputSystem(*input);
    inputSystem.SetRecorder(recorder.get());
    application.AddSystem(inputSystem);
    engine::TemplateLoadSystem templateLoads;
    application.AddSystem(templateLoads);
    engine::ui::UiLayoutSystem uiLayout;
    application.AddSystem(uiLayout);
    std::unique_ptr<engine::FrameSystem> renderer;
    if (windowed) renderer = std::make_unique<engine::render::GlRenderer>(application, *window, RendererSettingsOf(options));
    else renderer = std::make_unique<engine::render::NullRenderer>();
    application.AddSystem(*renderer);
    StartScene(application, options.SceneName);

    const int exitCode = application.Run();
    engine::Log::Info("stopped after {} frames", engine::Time::FrameCount());
    return exitCode;
  } catch (const std::exception& error) {
    engine::Log::Error("{}", error.what());
    return 1;
  }
}

}  // namespace app
