// The map change and the busiest battle: a change home -> war_010 and back with warm pools
// (frames from the call until role updates are on again, and the longest single frame on the
// way), and a steady frame of war_010 with its full enemy count and the allies, all kept alive
// so the fight stays the same size while it is measured; each with ten allies and with 800. Shipped Main.scene and content.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/MainSceneStart.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/core/GameComponents.h"
#include "game/core/MapChange.h"
#include "game/core/MyGameManager.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/roles/Role.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int FrameLimit = 600;

void QuietTip(int /*propID*/, std::string_view /*text*/, int /*seconds*/) {}

class ShippedBattle {
 public:
  ShippedBattle() : _folder(std::filesystem::temp_directory_path() / ("morrowhilldon-mapbench-" + std::to_string(::getpid()))) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::filesystem::create_directories(_folder);
    game::RegisterGameComponents();
    engine::TemplateLibrary::Clear();
    game::MyCommonData::Clear();
    engine::ApplicationSettings settings;
    settings.DataFolder = _folder;
    App = std::make_unique<engine::Application>(settings);
    App->AddSystem(_templateLoads);
    App->AddSystem(_uiLayout);
    App->AddSystem(_physics);
    App->AddSystem(_animation);
    game::Tips::Plug(&QuietTip);
    Manager = bench::StartNewGameOnMainScene(*App, FrameTime);
  }
  ~ShippedBattle() {
    game::Tips::Unplug(&QuietTip);
    App.reset();
    game::MyCommonData::Clear();
    engine::TemplateLibrary::Clear();
    std::filesystem::remove_all(_folder);
    engine::Log::SetLevel(engine::LogLevel::Info);
  }

  struct Change {
    int Frames = 0;
    double LongestFrameMs = 0.0;
    bool Done = false;
  };

  // Runs frames until the change under way has finished; the frame count includes the one
  // that turned role updates back on.
  Change RunChange() {
    Change change;
    while (Manager->ChangingMap() && change.Frames < FrameLimit) {
      const auto start = std::chrono::steady_clock::now();
      App->RunFrame(FrameTime);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      change.LongestFrameMs = std::max(change.LongestFrameMs, took.count());
      ++change.Frames;
    }
    change.Done = !Manager->ChangingMap() && Manager->RoleUpdatesEnabled();
    return change;
  }

  bool Ready() const { return Manager != nullptr && Manager->Data != nullptr; }

  void HireAllies(int count) {
    for (int i = 0; i < count; ++i) {
      Manager->Data->AllyRoleDataList.push_back(
          std::make_shared<game::RoleData>("Militia", 10, game::RoleData::IdentityType::Ally, 5, 5));
    }
  }
  void EnterLastBattle() {
    Manager->Data->WarMapLayer = 10;
    Manager->Data->WarMapCleared = false;
    Manager->ChangeMap("war_010", game::MapChange::AllyMarkerName);
  }
  void GoHome() {
    Manager->Data->WarMapLayer = 0;
    Manager->ChangeMap("home", "PlayerInitialPosition");
  }
  // Nobody falls while the fight is measured, so its size stays the same.
  void MakeEveryoneEndure() {
    for (const auto& [id, role] : Manager->AllRole_Dic) {
      if (role->TheRoleData) role->TheRoleData->HP = 1'000'000'000;
    }
  }

  std::unique_ptr<engine::Application> App;
  game::MyGameManager* Manager = nullptr;

 private:
  std::filesystem::path _folder;
  engine::TemplateLoadSystem _templateLoads;
  engine::physics::PhysicsWorld _physics;
  engine::animation::AnimationSystem _animation;
  engine::ui::UiLayoutSystem _uiLayout;
};

void MapChangeHomeToWar010AndBack(benchmark::State& state) {
  ShippedBattle battle;
  if (!battle.Ready() || !battle.RunChange().Done) {
    state.SkipWithError("Main.scene did not reach a game on the home map");
    return;
  }
  battle.HireAllies(static_cast<int>(state.range(0)));
  // One trip first, so every pool the trip needs is filled; its frames are reported apart.
  battle.EnterLastBattle();
  const auto cold = battle.RunChange();
  battle.GoHome();
  if (!cold.Done || !battle.RunChange().Done) {
    state.SkipWithError("the warm-up trip to war_010 did not finish");
    return;
  }
  int framesThere = 0, framesBack = 0;
  double longest = 0.0;
  for (auto _ : state) {
    battle.EnterLastBattle();
    const auto there = battle.RunChange();
    battle.GoHome();
    const auto back = battle.RunChange();
    if (!there.Done || !back.Done) {
      state.SkipWithError("a change did not finish");
      return;
    }
    framesThere = there.Frames;
    framesBack = back.Frames;
    longest = std::max({longest, there.LongestFrameMs, back.LongestFrameMs});
  }
  state.counters["frames_to_war_010"] = framesThere;
  state.counters["frames_to_home"] = framesBack;
  state.counters["longest_frame_ms"] = longest;
  // The first trip, where the pools are still empty and every fighter is made from its template.
  state.counters["first_trip_frames"] = cold.Frames;
  state.counters["first_trip_longest_frame_ms"] = cold.LongestFrameMs;
}
// With ten allies, and with a party of 800.
BENCHMARK(MapChangeHomeToWar010AndBack)->Arg(10)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(5);

void SteadyFrameOfWar010WithAllies(benchmark::State& state) {
  ShippedBattle battle;
  if (!battle.Ready() || !battle.RunChange().Done) {
    state.SkipWithError("Main.scene did not reach a game on the home map");
    return;
  }
  battle.HireAllies(static_cast<int>(state.range(0)));
  battle.EnterLastBattle();
  if (!battle.RunChange().Done) {
    state.SkipWithError("war_010 was not entered");
    return;
  }
  const std::size_t fighters = battle.Manager->AllRole_Dic.Count();
  battle.MakeEveryoneEndure();
  // Long enough for the two sides to meet, pools and buffers to reach their size.
  for (int frame = 0; frame < 900; ++frame) battle.App->RunFrame(FrameTime);
  bench::AllocationCounter allocations;
  for (auto _ : state) battle.App->RunFrame(FrameTime);
  allocations.ReportPerIteration(state);
  state.counters["fighters"] = static_cast<double>(fighters);
  if (battle.Manager->AllRole_Dic.Count() != fighters || battle.Manager->ChangingMap()) {
    state.SkipWithError("the fight changed size while it was measured");
  }
}
BENCHMARK(SteadyFrameOfWar010WithAllies)->Arg(10)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
