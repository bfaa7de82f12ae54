// Opening the ally list with 50 allies and the bag with 40 entries over the shipped content,
// with the row pools already warm from an earlier opening: how many frames until every row is
// filled, the longest frame of the opening, and the heap allocations per frame while the panel
// stays open and nothing changes (the goal is none), beside the same with the panel closed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameComponents.h"
#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/MyEvents.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/MyBagManager.h"
#include "game/ui/AllyList_UI.h"
#include "game/ui/Bag_UI.h"
#include "game/world/MyPrefabLoader.h"
#include "tests/support/InstalledFronts.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int IdleFrames = 120;

// The running game as the panels see it: a hero, the allies (50 unless told) and a 40-entry bag.
class BenchGame final : public testing_support::InstalledFronts<game::GameView, game::EconomyFront> {
 public:
  explicit BenchGame(int allies) {
    Data.PlayerData = std::make_shared<game::RoleData>("Human", 1, game::RoleData::IdentityType::Player, 1, 1);
    for (int i = 0; i < allies; ++i) {
      Data.AllyRoleDataList.push_back(std::make_shared<game::RoleData>(i % 2 ? "Militia" : "Swordsman", 1,
                                                                       game::RoleData::IdentityType::Ally, 1, 1));
      Data.AllyRoleDataList.back()->HP -= i % 50;
    }
    for (int i = 0; i < 40; ++i) Data.PropNodeList.push_back({1 + i % 8, i + 1});
  }
  game::GameData* SavedGame() override { return &Data; }
  const game::GameData* SavedGame() const override { return &Data; }
  const game::RoleTable& Roles() const override { return NoFighters; }
  bool IsHero(const engine::GameObject& /*object*/) const override { return false; }
  bool ChangingMap() const override { return false; }
  game::MyBagManager* Bag() override { return &TheBag; }
  int PropCount(int propID) const override { return TheBag.GetPropCount(propID); }
  void AddProp(int propID, int count) override { TheBag.AddPropNode(propID, count); }

  game::RoleTable NoFighters{"AllRole_Dic"};
  game::GameData Data;
  game::MyBagManager TheBag{Data.PropNodeList};
};

// The shipped tables and template list, a 1280x720 canvas with the two panels, the registry.
class PanelWorld {
 public:
  explicit PanelWorld(int allies = 50) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    game::MyCommonData::Clear();
    game::MyCommonData::Init();
    Game = std::make_unique<BenchGame>(allies);
    game::RegisterGameComponents();
    App = std::make_unique<engine::Application>(engine::ApplicationSettings{});
    App->AddSystem(_templateLoads);
    Loader = &App->GetScene().CreateObject("MyPrefabLoader").AddComponent<game::MyPrefabLoader>();
    Loader->Init("Jsons/Prefab/PrefabPath");
    engine::GameObject& canvas = App->GetScene().CreateObject("UI");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& allyObject = canvas.CreateChild("AllyList");
    Allies = &allyObject.AddComponent<game::AllyList_UI>();
    Allies->allyContentTransform = &allyObject.CreateChild("Allies");
    Allies->propContentTransform = &allyObject.CreateChild("Props");
    engine::GameObject& bagObject = canvas.CreateChild("Bag");
    Bag = &bagObject.AddComponent<game::Bag_UI>();
    Bag->contentTransform = &bagObject.CreateChild("Content");
    Frame();
    Allies->Hide();
    Bag->Hide();
  }
  ~PanelWorld() {
    App.reset();
    Game.reset();
    game::MyCommonData::Clear();
    engine::Log::SetLevel(engine::LogLevel::Info);
  }

  // One frame as the frame loop runs it; its wall time in milliseconds.
  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    App->RunFrame(FrameTime);
    game::MyEvents::Call(game::MyEvents::EventKey::OnUIUpdate, {FrameTime});
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  bool Listed() const {
    for (const char* key : {game::AllyList_UI::RowTemplateKey, game::AllyList_UI::PropSlotTemplateKey, game::Bag_UI::SlotTemplateKey}) {
      if (!Loader->IsListed(key)) return false;
    }
    return true;
  }

  std::unique_ptr<BenchGame> Game;
  std::unique_ptr<engine::Application> App;
  game::MyPrefabLoader* Loader = nullptr;
  game::AllyList_UI* Allies = nullptr;
  game::Bag_UI* Bag = nullptr;

 private:
  engine::TemplateLoadSystem _templateLoads;
};

struct Opening {
  int frames = 0;
  double longestMs = 0.0;
};

// Shows the panel and runs frames until `filled` holds (at least one, at most 600): rows kept
// from the last opening count only once a frame has redrawn them.
template <class Filled>
Opening Open(PanelWorld& world, game::Panel_UI& panel, Filled filled) {
  Opening opening;
  // The Show belongs to the first frame: with warm pools the bag fills inside it.
  const auto start = std::chrono::steady_clock::now();
  panel.Show();
  double showMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  do {
    opening.longestMs = std::max(opening.longestMs, showMs + world.Frame());
    showMs = 0.0;
    ++opening.frames;
  } while (!filled() && opening.frames < 600);
  return opening;
}

template <class Filled>
void MeasurePanel(benchmark::State& state, PanelWorld& world, game::Panel_UI& panel, Filled filled) {
  if (!world.Listed()) {
    state.SkipWithError("a row template of the panels is not in the template list");
    return;
  }
  const Opening cold = Open(world, panel, filled);  // loads the templates and fills the pools
  const bool warmed = filled();
  panel.Hide();
  if (!warmed) {
    state.SkipWithError("the panel never filled");
    return;
  }
  for (auto _ : state) {
    const Opening opening = Open(world, panel, filled);
    world.Frame();  // the first idle frame may still settle the layout
    const bench::AllocationCounter allocations;
    double idleMs = 0.0;
    double longestIdleMs = 0.0;
    for (int i = 0; i < IdleFrames; ++i) {
      const double frameMs = world.Frame();
      idleMs += frameMs;
      longestIdleMs = std::max(longestIdleMs, frameMs);
    }
    // Read before the counters are written: their first writes allocate map nodes.
    const double openAllocations = static_cast<double>(allocations.Allocations());
    state.counters["idle_frame_ms"] = idleMs / IdleFrames;
    state.counters["longest_idle_frame_ms"] = longestIdleMs;
    state.counters["frames_until_filled"] = opening.frames;
    state.counters["cold_frames_until_filled"] = cold.frames;
    state.counters["longest_frame_ms"] = opening.longestMs;
    state.counters["allocs_per_idle_frame"] = openAllocations / IdleFrames;
    panel.Hide();
    // The same frames with the panel closed: what the rest of the frame costs.
    const bench::AllocationCounter closed;
    for (int i = 0; i < IdleFrames; ++i) world.Frame();
    const double closedAllocations = static_cast<double>(closed.Allocations());
    state.counters["allocs_per_closed_frame"] = closedAllocations / IdleFrames;
  }
}

void AllyListOf50Allies(benchmark::State& state) {
  PanelWorld world;
  game::AllyList_UI& panel = *world.Allies;
  MeasurePanel(state, world, panel, [&panel] { return panel.RowCount() == 51 && !panel.RefreshRunning() && panel.IsShown(); });
}

void BagOf40Entries(benchmark::State& state) {
  PanelWorld world;
  game::Bag_UI& panel = *world.Bag;
  MeasurePanel(state, world, panel, [&panel] { return panel.SlotCount() == 40 && !panel.Filling() && panel.IsShown(); });
}

// A party of 800: the list opens over frames, then scrolls through them, one row a frame.
void AllyListOf800Allies(benchmark::State& state) {
  PanelWorld world(800);
  game::AllyList_UI& panel = *world.Allies;
  MeasurePanel(state, world, panel, [&panel] { return panel.RowCount() == 801 && !panel.RefreshRunning() && panel.IsShown(); });
}

BENCHMARK(AllyListOf50Allies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AllyListOf800Allies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BagOf40Entries)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
