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
#include "app/EngineServices.h"
#include "app/RunningGame.h"
#ifdef __EMSCRIPTEN__
#include "app/WebMainLoop.h"
#endif
#include "app/StopSignals.h"
#include "engine/app/ContentLocator.h"
#include "engine/app/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "engine/app/SceneLoader.h"
#include "game/base/GameInfo.h"
#include "game/core/MyGameManager.h"
#include "game/data/MyCommonData.h"

namespace app {
namespace {

// The exit code of a run that found no content to play, as for any other unusable command line.
constexpr int ContentMissingExitCode = 2;

// The crash reporter watches the whole run and stands down when the run ends without a crash.
struct CrashReporterDuringRun {
  explicit CrashReporterDuringRun(const std::filesystem::path& dataFolder) { CrashReporter::Install(dataFolder, VersionLine()); }
  ~CrashReporterDuringRun() { CrashReporter::Uninstall(); }
  CrashReporterDuringRun(const CrashReporterDuringRun&) = delete;
  CrashReporterDuringRun& operator=(const CrashReporterDuringRun&) = delete;
};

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

    auto game = std::make_unique<RunningGame>(options, dataFolder);
    StopSignals::SetStopsGracefully(true);
#ifdef __EMSCRIPTEN__
    // The browser runs the frames from its own loop, which keeps the game after main returns.
    WebMainLoop::Start(std::move(game));
    return 0;
#else
    const int exitCode = game->App().Run();
    game->Finish();
    return exitCode;
#endif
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
