#pragma once
// A started run of the game: the engine services (and the window), the application with its
// scene, and the helpers the command line asked for. Made in this order and torn down in the
// reverse. A desktop run holds it for Run's loop; the browser's main loop holds it beyond main.

#include <filesystem>
#include <memory>

#include "app/CrashWhereabouts.h"
#include "app/DebugCrash.h"
#include "app/EngineServices.h"
#include "app/RunOptions.h"
#include "engine/app/Application.h"

namespace app {

class RunningGame {
 public:
  // Opens the window (when the run has one), loads the scene and queues what the options ask for.
  RunningGame(const RunOptions& options, const std::filesystem::path& dataFolder);
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  engine::Application& App() { return _application; }
  // After the last frame: why the run stopped, its frames and scene, the autoplay report.
  void Finish();

 private:
  bool _windowed;
  RunOptions _run;
  EngineServices _services;
  CrashWhereabouts _whereabouts;
  std::unique_ptr<DebugCrash> _debugCrash;
  engine::Application _application;
};

}  // namespace app
