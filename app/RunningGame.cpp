#include "app/RunningGame.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/PanelOpener.h"
#include "app/StartTapper.h"
#include "app/StopSignals.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace app {
namespace {

void StartScene(engine::Application& application, const std::string& sceneName) {
  engine::SceneLoader::Load(application, sceneName);
  engine::Log::Info("scene '{}' loaded", sceneName);
}

void OpenPanelLater(engine::Application& application, const std::string& panelName) {
  if (!PanelOpener::Opens(panelName)) throw std::runtime_error("--open-panel " + panelName + ": no button or building opens such a panel");
  application.GetScene().CreateObject("PanelOpener").AddComponent<PanelOpener>().PanelName = panelName;
}

void TapThroughStart(engine::Application& application, const std::string& start) {
  if (start.empty()) return;
  application.GetScene().CreateObject("StartTapper").AddComponent<StartTapper>().TheChoice = StartTapper::ParseChoice(start);
}

// A run that wanted a window but has no display, and was not told how long to run, plays
// itself a short while headless and prints its report, instead of idling unseen until
// interrupted.
constexpr std::uint64_t WindowlessAutoplayFrames = 3600;

RunOptions EffectiveOptions(const RunOptions& options, bool windowed) {
  if (options.Frames || windowed || options.Headless) return options;
  RunOptions autoplay = options;
  autoplay.Autoplay = autoplay.RecordFile.empty() && autoplay.ReplayFile.empty() && autoplay.Start.empty();
  autoplay.Frames = WindowlessAutoplayFrames;
  engine::Log::Info("without a window this run plays {} frames headless{}, then stops", WindowlessAutoplayFrames,
                    autoplay.Autoplay ? " by itself (autoplay)" : "");
  return autoplay;
}
void ReportRun(engine::Application& application) {
  const engine::Scene& scene = application.GetScene();
  engine::Log::Info("stopped after {} frames ({:.1f} s of game time) in scene '{}' with {} root objects",
                    engine::Time::FrameCount(), engine::Time::TimeSinceStart(), scene.Name(), scene.Roots().size());
}

engine::ApplicationSettings SettingsOf(const RunOptions& run, bool windowed, const std::filesystem::path& dataFolder,
                                       const EngineServices& services) {
  engine::ApplicationSettings settings;
  settings.Headless = !windowed;
  // Same seed, same run, in a window too; a replay plays its frames as the headless replay
  // does, so what frame N shows never depends on how busy the machine was.
  settings.FixedDeltaInWindow = run.Autoplay || !run.ReplayFile.empty();
  settings.FrameLimit = run.Frames;
  settings.DataFolder = dataFolder;
  settings.PacedByDisplay = services.PacedByDisplay();
  return settings;
}

}  // namespace

// The services (and the window) outlive the application that uses them.
RunningGame::RunningGame(const RunOptions& options, const std::filesystem::path& dataFolder)
    : _windowed(EngineServices::WantsWindow(options)),
      _run(EffectiveOptions(options, _windowed)),
      _services(_run, _windowed, dataFolder),
      _debugCrash(DebugCrash::FromEnvironment()),
      _application(SettingsOf(_run, _windowed, dataFolder, _services)) {
  _services.Attach(_application);
  _application.AddSystem(_whereabouts);
  if (_debugCrash) _application.AddSystem(*_debugCrash);
  StartScene(_application, _run.SceneName);
  TapThroughStart(_application, EffectiveStart(_run));
  if (!_run.OpenPanel.empty()) OpenPanelLater(_application, _run.OpenPanel);
}

void RunningGame::Finish() {
  if (const int signal = StopSignals::Received()) engine::Log::Info("stopping: {} received", strsignal(signal));
  ReportRun(_application);
  if (Autoplay* autoplay = _services.AutoplayDriver()) autoplay->Finish();
}

}  // namespace app
