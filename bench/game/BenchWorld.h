#pragma once
// A small running world for the game benchmarks: a content folder of its own with a 30-object
// template ("Crowd": a root, 5 limbs of 5 parts each and 4 more parts) and the tip template,
// listed under their keys, and a running scene with the template registry, the map handler and
// a tips area. Logging is quiet while it lives.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/ui/GameTips_UI.h"
#include "game/world/MyMapHandler.h"
#include "game/world/MyPrefabLoader.h"

namespace bench {

class BenchWorld {
 public:
  BenchWorld();
  ~BenchWorld();
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  // A map file of `pieces` Crowd pieces on a grid.
  std::string MapOf(int pieces) const;

  std::unique_ptr<engine::Application> App;
  game::MyPrefabLoader* Loader = nullptr;
  game::MyMapHandler* Handler = nullptr;
  game::GameTips_UI* Tips = nullptr;

 private:
  void Write(const std::string& relative, const std::string& text);

  std::filesystem::path _folder;
  std::filesystem::path _previousContent;  // the run's content folder, put back on teardown
  engine::TemplateLoadSystem _templateLoads;
};

}  // namespace bench
