#include "app/GameRun.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <vector>

#include <cstring>
#include <exception>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/CrashReporter.h"
#include "app/CrashWhereabouts.h"
#include "app/DebugCrash.h"
#include "app/EngineServices.h"
#include "app/PanelOpener.h"
#include "app/StartTapper.h"
#include "app/StopSignals.h"
#include "engine/app/Application.h"
#include "engine/app/ContentLocator.h"
#include "engine/app/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/resources/ContentRoot.h"
#include "engine/app/SceneLoader.h"
#include "game/base/GameInfo.h"
#include "game/core/MyGameManager.h"
#include "game/data/MyCommonData.h"

namespace app {
namespace {

// The exit code of a run that found no content to play, as for any other unusable command line.
constexpr int ContentMissingExitCode = 2;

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

// The crash reporter watches the whole run and stands down when the run ends without a crash.
struct CrashReporterDuringRun {
  explicit CrashReporterDuringRun(const std::filesystem::path& dataFolder) { CrashReporter::Install(dataFolder, VersionLine()); }
  ~CrashReporterDuringRun() { CrashReporter::Uninstall(); }
  CrashReporterDuringRun(const CrashReporterDuringRun&) = delete;
  CrashReporterDuringRun& operator=(const CrashReporterDuringRun&) = delete;
};

void ReportRun(engine::Application& application) {
  const engine::Scene& scene = application.GetScene();
  engine::Log::Info("stopped after {} frames ({:.1f} s of game time) in scene '{}' with {} root objects",
                    engine::Time::FrameCount(), engine::Time::TimeSinceStart(), scene.Name(), scene.Roots().size());
}

// The map table is read here only to check the key; a table that does not load is left for
// the game to report where it always does.
void CheckMapKey(const std::string& mapKey) {
  std::vector<std::string> keys;
  try {
    game::MyCommonData::Init();
    for (const auto& [key, map] : game::MyCommonData::Key_MapData_Dic()) keys.push_back(key);
  } catch (const std::exception&) {
    return;
  }
  if (std::find(keys.begin(), keys.end(), mapKey) != keys.end()) return;
  throw StartRefused(fmt::format("--map {}: no such map; the map keys are {}", mapKey, fmt::join(keys, ", ")));
}

}  // namespace

StartRefused::StartRefused(const std::string& what) : std::runtime_error(what) {}

void CheckWhatTheRunAsksFor(const RunOptions& options, const std::filesystem::path& contentFolder) {
  if (!engine::SceneLoader::Exists(options.SceneName)) {
    throw StartRefused(fmt::format("--scene {}: no such scene: looked for Scenes/{}.scene in {}", options.SceneName, options.SceneName,
                                   contentFolder.string()));
  }
  if (!options.MapKey.empty()) CheckMapKey(options.MapKey);
}

std::string VersionLine() { return fmt::format("{} {}", game::GameInfo::Name(), game::GameInfo::Version()); }

int RunGame(const RunOptions& options) {
  try {
    engine::Log::SetLevel(engine::Log::ParseLevel(options.LogLevel));
    const std::filesystem::path dataFolder =
        engine::DataFolder::Resolve(game::GameInfo::Organization(), game::GameInfo::Name(), options.SaveFolder);
    engine::Log::OpenFile(dataFolder / "morrowhilldon.log");
    const CrashReporterDuringRun crashReporter(dataFolder);
    const std::filesystem::path contentFolder = game::GameInfo::FindContent(options.ContentFolder);
    engine::resources::ContentRoot::SetRoot(contentFolder);
    EngineServices::RegisterComponents();
    game::MyGameManager::NewGameMapKey = options.MapKey;

    CheckWhatTheRunAsksFor(options, contentFolder);
    engine::Log::Info("{} starting", VersionLine());
    engine::Log::Info("data folder: {}", dataFolder.string());
    engine::Log::Info("content folder: {}", contentFolder.string());
    CrashReporter::MentionEarlierReport(dataFolder);

    const bool windowed = EngineServices::WantsWindow(options);
    const RunOptions run = EffectiveOptions(options, windowed);
    // The services (and the window) outlive the application that uses them.
    EngineServices services(run, windowed, dataFolder);
    CrashWhereabouts whereabouts;
    const std::unique_ptr<DebugCrash> debugCrash = DebugCrash::FromEnvironment();
    engine::ApplicationSettings settings;
    settings.Headless = !windowed;
    settings.FixedDeltaInWindow = run.Autoplay;  // same seed, same run, in a window too
    settings.FrameLimit = run.Frames;
    settings.DataFolder = dataFolder;
    settings.PacedByDisplay = services.PacedByDisplay();
    engine::Application application(settings);
    services.Attach(application);
    application.AddSystem(whereabouts);
    if (debugCrash) application.AddSystem(*debugCrash);
    StartScene(application, run.SceneName);
    TapThroughStart(application, EffectiveStart(run));
    if (!run.OpenPanel.empty()) OpenPanelLater(application, run.OpenPanel);

    StopSignals::SetStopsGracefully(true);
    const int exitCode = application.Run();
    if (const int signal = StopSignals::Received()) engine::Log::Info("stopping: {} received", strsignal(signal));
    ReportRun(application);
    if (Autoplay* autoplay = services.AutoplayDriver()) autoplay->Finish();
    return exitCode;
  } catch (const engine::ContentNotFound& error) {
    // Before any window: a run without content has nothing to show.
    engine::Log::Error("{}", error.what());
    return ContentMissingExitCode;
  } catch (const StartRefused& refused) {
    engine::Log::Error("{}", refused.what());
    return ExitStartRefused;
  } catch (const std::exception& error) {
    engine::Log::Error("{}", error.what());
    return 1;
  }
}

}  // namespace app
