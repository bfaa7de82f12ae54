// The shipped game drawn in a 1280x720 window (run under xvfb-run: llvmpipe): steady frames of
// the home map, of war_010 with ten allies, and of a 780-against-780 battle on war_010 (a copy
// of the content whose war_010 sends 780 enemies, against 780 hired allies). For each: heap
// allocations per whole steady frame and per drawn frame, counted at malloc level so the GL
// driver's count too; draw calls and triangles per frame; frames per second of drawing alone,
// uncapped (the renderer's Render, present included), and of whole frames.
//
// Among the tests (MORROWHILLDON_BENCH_BRIEF=1) the scenes warm up for a few frames only and
// the big battle is a tenth of its size, so the suite stays fast; figures come without it.
//
// MORROWHILLDON_BENCH_SHOTS=DIR also writes each scene's first frame to DIR/<scene>_start.png
// and its first measured frame to DIR/<scene>.png, so the pictures of two builds can be
// compared pixel by pixel: the frames run with a fixed step and the one seeded generator, so
// the first frames of a scene are the same every run (a fight's later frames vary a little
// from run to run, as the physics runs on several threads).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/MainSceneStart.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/resources/ContentRoot.h"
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
constexpr int ChangeFrameLimit = 1200;

bool Brief() {
  const char* brief = std::getenv("MORROWHILLDON_BENCH_BRIEF");
  return brief != nullptr && *brief != '\0' && *brief != '0';
}
int WarmUpFrames(int frames) { return Brief() ? 30 : frames; }
int BigSide() { return Brief() ? 78 : 780; }

void QuietTip(int /*propID*/, std::string_view /*text*/, int /*seconds*/) {}

// A group of war_010's enemies: brutes and dark knights in the map's own ratio, a tenth warlords.
struct EnemyGroup {
  const char* RoleType;
  int RoleLevel;
  int Count;
  int SwordLevel;
  int ShieldLevel;
};
std::vector<EnemyGroup> War010Mix(int enemies) {
  const int warlords = enemies / 10;
  const int brutes = (enemies - warlords) * 2 / 5;
  return {{"Brute", 12, brutes, 8, 7}, {"DarkKnight", 12, enemies - warlords - brutes, 8, 7}, {"Warlord", 13, warlords, 9, 8}};
}

// Enemies of the big battle the content table holds; the table refuses more on one map, so
// the rest are added to the loaded table (AddRestOfBigBattle).
int BigSideInTable() { return std::min(BigSide(), game::MyCommonData::MostEnemiesPerMap); }

// A copy of the content whose war_010 sends BigSideInTable() fighters (its own mix, scaled up).
std::filesystem::path ContentWithBigWar010(const std::filesystem::path& folder) {
  const std::filesystem::path copy = folder / "content";
  std::filesystem::copy(engine::resources::ContentRoot::Root(), copy, std::filesystem::copy_options::recursive);
  const std::filesystem::path table = copy / "CSV" / "WarMapEnemy.csv";
  std::ifstream in(table);
  std::ostringstream out;
  bool replaced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("war_010,", 0) != 0) {
      out << line << '\n';
      continue;
    }
    // The table's own line ends (CR LF) for the new rows too.
    const char* end = !line.empty() && line.back() == '\r' ? "\r\n" : "\n";
    if (replaced) continue;
    // A row holds at most MostEnemiesPerRow; a map may have several rows of one kind.
    for (const EnemyGroup& group : War010Mix(BigSideInTable())) {
      for (int left = group.Count; left > 0; left -= game::MyCommonData::MostEnemiesPerRow) {
        out << "war_010," << group.RoleType << ',' << group.RoleLevel << ',' << std::min(left, game::MyCommonData::MostEnemiesPerRow)
            << ',' << group.SwordLevel << ',' << group.ShieldLevel << end;
      }
    }
    replaced = true;
  }
  in.close();
  std::ofstream(table) << out.str();
  if (!replaced) throw std::runtime_error("WarMapEnemy.csv has no war_010 row");
  return copy;
}

// The big battle's enemies beyond what the table may hold, added to the loaded table. It is
// the loaded data's own (non-const) object, so changing it is sound.
void AddRestOfBigBattle() {
  auto& war010 = const_cast<game::MyCommonData::WarMapEnemyData&>(game::MyCommonData::WarLevel_WarMapEnemyData_Dic().At("war_010"));
  for (const EnemyGroup& group : War010Mix(BigSide() - BigSideInTable())) {
    if (group.Count > 0) war010.AddEnemyData(group.RoleType, group.RoleLevel, group.Count, group.SwordLevel, group.ShieldLevel);
  }
}

// Main.scene in a window with every system of the windowed game but input and sound.
class WindowedGame {
 public:
  explicit WindowedGame(bool bigBattleContent)
      : _folder(std::filesystem::temp_directory_path() / ("morrowhilldon-drawbench-" + std::to_string(::getpid()))),
        _previousRoot(engine::resources::ContentRoot::Root()) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::filesystem::create_directories(_folder);
    if (bigBattleContent) engine::resources::ContentRoot::SetRoot(ContentWithBigWar010(_folder));
    engine::Random::Seed(1);
    game::RegisterGameComponents();
    engine::TemplateLibrary::Clear();
    game::MyCommonData::Clear();
    Window = std::make_unique<engine::render::Window>(engine::render::WindowSettings{});
    // Uncapped: no waiting for the display between frames.
    SDL_GL_SetSwapInterval(0);
    engine::ApplicationSettings settings;
    settings.Headless = false;
    settings.DataFolder = _folder;
    App = std::make_unique<engine::Application>(settings);
    Renderer = std::make_unique<engine::render::GlRenderer>(*Window, engine::render::RendererSettings{});
    App->AddSystem(_templateLoads);
    App->AddSystem(_uiLayout);
    App->AddSystem(_physics);
    App->AddSystem(_animation);
    App->AddSystem(*Renderer);
    game::Tips::Plug(&QuietTip);
    Manager = bench::StartNewGameOnMainScene(*App, FrameTime);
  }
  ~WindowedGame() {
    game::Tips::Unplug(&QuietTip);
    App.reset();
    Renderer.reset();
    Window.reset();
    game::MyCommonData::Clear();
    engine::TemplateLibrary::Clear();
    engine::resources::ContentRoot::SetRoot(_previousRoot);
    std::filesystem::remove_all(_folder);
    engine::Log::SetLevel(engine::LogLevel::Info);
  }

  // Runs frames until the map change under way has finished.
  bool FinishChange() {
    for (int frame = 0; Manager->ChangingMap() && frame < ChangeFrameLimit; ++frame) App->RunFrame(FrameTime);
    return !Manager->ChangingMap() && Manager->RoleUpdatesEnabled();
  }
  bool Ready() const { return Manager != nullptr && Manager->Data != nullptr; }

  bool EnterWar010With(int allies) {
    for (int i = 0; i < allies; ++i) {
      Manager->Data->AllyRoleDataList.push_back(
          std::make_shared<game::RoleData>("Militia", 10, game::RoleData::IdentityType::Ally, 5, 5));
    }
    Manager->Data->WarMapLayer = 10;
    Manager->Data->WarMapCleared = false;
    Manager->ChangeMap("war_010", game::MapChange::AllyMarkerName);
    if (!FinishChange()) return false;
    // Nobody falls while the fight is measured, so its size stays the same.
    for (const auto& [id, role] : Manager->AllRole_Dic) {
      if (role->TheRoleData) role->TheRoleData->HP = 1'000'000'000;
    }
    return true;
  }
  std::size_t Fighters() const { return Manager->AllRole_Dic.Count(); }

  std::unique_ptr<engine::render::Window> Window;
  std::unique_ptr<engine::Application> App;
  std::unique_ptr<engine::render::GlRenderer> Renderer;
  game::MyGameManager* Manager = nullptr;

 private:
  std::filesystem::path _folder;
  std::filesystem::path _previousRoot;
  engine::TemplateLoadSystem _templateLoads;
  engine::physics::PhysicsWorld _physics;
  engine::animation::AnimationSystem _animation;
  engine::ui::UiLayoutSystem _uiLayout;
};

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Writes the next drawn frame as <scene>.png when MORROWHILLDON_BENCH_SHOTS names a folder.
void ShootIfAsked(WindowedGame& game, const std::string& scene) {
  const char* folder = std::getenv("MORROWHILLDON_BENCH_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  game.Renderer->RequestScreenshot(std::filesystem::path(folder) / (scene + ".png"));
  game.App->RunFrame(FrameTime);
}

// Measures whole steady frames (the timing loop), then as many frames of drawing alone.
void MeasureSteadyFrames(benchmark::State& state, WindowedGame& game, int warmUpFrames, const char* scene) {
  engine::Application::SetTargetFrameRate(0);
  ShootIfAsked(game, std::string(scene) + "_start");
  for (int frame = 0; frame < WarmUpFrames(warmUpFrames); ++frame) game.App->RunFrame(FrameTime);
  ShootIfAsked(game, scene);
  bench::AllocationCounter frameAllocations;
  const auto framesStart = std::chrono::steady_clock::now();
  for (auto _ : state) game.App->RunFrame(FrameTime);
  const double frameSeconds = Seconds(std::chrono::steady_clock::now() - framesStart);
  frameAllocations.ReportPerIteration(state);
  if (!bench::AllocationCounter::SeesMalloc()) state.counters["only_operator_new"] = 1;

  const auto frames = static_cast<double>(state.iterations());
  const auto drawn = static_cast<int>(state.iterations());
  const bench::AllocationCounter drawAllocations;
  const auto drawStart = std::chrono::steady_clock::now();
  for (int frame = 0; frame < drawn; ++frame) game.Renderer->Render(game.App->GetScene());
  const double drawSeconds = Seconds(std::chrono::steady_clock::now() - drawStart);
  state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations.Allocations()) / frames;
  state.counters["draw_new_allocs_per_frame"] = static_cast<double>(drawAllocations.NewAllocations()) / frames;
  state.counters["frame_fps"] = frames / frameSeconds;
  state.counters["draw_fps"] = frames / drawSeconds;
  state.counters["draw_ms"] = 1000.0 * drawSeconds / frames;
  state.counters["draw_calls"] = game.Renderer->LastDrawCalls();
  state.counters["triangles"] = static_cast<double>(game.Renderer->LastTriangles());
}

bool DisplayOrSkip(benchmark::State& state) {
  std::string why;
  if (engine::render::Window::DisplayAvailable(why)) return true;
  state.SkipWithError(("needs a display, run it under xvfb-run: " + why).c_str());
  return false;
}

void DrawHome(benchmark::State& state) {
  if (!DisplayOrSkip(state)) return;
  WindowedGame game(false);
  if (!game.Ready() || !game.FinishChange()) {
    state.SkipWithError("Main.scene did not reach a game on the home map");
    return;
  }
  // Past the start-up tip's lifetime, so the tips area is steady too.
  MeasureSteadyFrames(state, game, 600, "home");
}
BENCHMARK(DrawHome)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawWar010WithTenAllies(benchmark::State& state) {
  if (!DisplayOrSkip(state)) return;
  WindowedGame game(false);
  if (!game.Ready() || !game.FinishChange() || !game.EnterWar010With(10)) {
    state.SkipWithError("war_010 was not entered");
    return;
  }
  const std::size_t fighters = game.Fighters();
  // Long enough for the two sides to meet, pools and buffers to reach their size.
  MeasureSteadyFrames(state, game, 600, "war_010");
  state.counters["fighters"] = static_cast<double>(fighters);
  if (game.Fighters() != fighters) state.SkipWithError("the fight changed size while it was measured");
}
BENCHMARK(DrawWar010WithTenAllies)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawBattleOf780Against780(benchmark::State& state) {
  if (!DisplayOrSkip(state)) return;
  WindowedGame game(true);
  if (game.Ready()) AddRestOfBigBattle();
  if (!game.Ready() || !game.FinishChange() || !game.EnterWar010With(BigSide())) {
    state.SkipWithError("the big battle on war_010 was not entered");
    return;
  }
  const std::size_t fighters = game.Fighters();
  // The sides run towards each other and meet; fewer frames than the small fight, each costs more.
  MeasureSteadyFrames(state, game, 120, "battle_780");
  state.counters["fighters"] = static_cast<double>(fighters);
  if (fighters < static_cast<std::size_t>(2 * BigSide())) state.SkipWithError("fewer fighters than the big battle's were placed");
}
BENCHMARK(DrawBattleOf780Against780)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
