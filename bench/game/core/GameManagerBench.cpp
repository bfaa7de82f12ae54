// The game manager's costs: a steady frame of the shipped Main.scene with a game on the home
// map (the manager's steps, the controls, the tips), the same frame while the ally list of a
// party of 800 scrolls, the bag's add and reduce on a bag of 100 entries, and saving a game
// with 50 allies, to text and to the file with its backup.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/MainSceneStart.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/core/GameComponents.h"
#include "game/core/MyGameManager.h"
#include "game/data/SavedGameFile.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/MyBagManager.h"
#include "game/ui/AllyList_UI.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

void QuietTip(int /*propID*/, std::string_view /*text*/, int /*seconds*/) {}

// The shipped content and tables, a data folder of its own, quiet logging; the frame has the
// template loads and the UI layout of the game (no window, no renderer).
class ShippedGame {
 public:
  ShippedGame() : _folder(std::filesystem::temp_directory_path() / ("morrowhilldon-bench-" + std::to_string(::getpid()))) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::filesystem::create_directories(_folder);
    game::RegisterGameComponents();
    engine::TemplateLibrary::Clear();
    game::MyCommonData::Clear();
    game::MyCommonData::Init();
  }
  ~ShippedGame() {
    App.reset();
    game::MyCommonData::Clear();
    engine::TemplateLibrary::Clear();
    std::filesystem::remove_all(_folder);
    engine::Log::SetLevel(engine::LogLevel::Info);
  }

  // Main.scene running with a new game on the home map; false when that never came.
  bool StartMainScene() {
    engine::ApplicationSettings settings;
    settings.DataFolder = _folder;
    App = std::make_unique<engine::Application>(settings);
    App->AddSystem(_templateLoads);
    App->AddSystem(_uiLayout);
    game::MyGameManager* manager = bench::StartNewGameOnMainScene(*App, FrameTime);
    for (int frame = 0; manager != nullptr && frame < 600 && manager->ChangingMap(); ++frame) App->RunFrame(FrameTime);
    return manager != nullptr && manager->Data && !manager->ChangingMap() && manager->RoleUpdatesEnabled();
  }

  std::string File(const std::string& name) const { return (_folder / name).string(); }

  std::unique_ptr<engine::Application> App;

 private:
  std::filesystem::path _folder;
  engine::TemplateLoadSystem _templateLoads;
  engine::ui::UiLayoutSystem _uiLayout;
};

void SteadyFrameOnTheHomeMap(benchmark::State& state) {
  ShippedGame game;
  if (!game.StartMainScene()) {
    state.SkipWithError("Main.scene did not reach a game on the home map");
    return;
  }
  // Past the start-up tip's lifetime, so the tips area is steady too.
  for (int frame = 0; frame < 600; ++frame) game.App->RunFrame(FrameTime);
  bench::AllocationCounter allocations;
  for (auto _ : state) game.App->RunFrame(FrameTime);
  allocations.ReportPerIteration(state);
}
BENCHMARK(SteadyFrameOnTheHomeMap);

// The shipped ally list over a party of 800, laid out by the game's UI layout, scrolled on by
// `pixelsPerFrame` every frame (to the end and back to the start), or left still at its start
// after one sweep: the whole frame.
void AllyListOf800Allies(benchmark::State& state, float pixelsPerFrame) {
  ShippedGame game;
  game::MyGameManager* manager = game.StartMainScene() ? game::MyGameManager::Instance : nullptr;
  if (manager == nullptr) {
    state.SkipWithError("Main.scene did not reach a game on the home map");
    return;
  }
  for (int i = 0; i < 800; ++i) {
    manager->Data->AllyRoleDataList.push_back(
        std::make_shared<game::RoleData>(i % 2 ? "Militia" : "Swordsman", 1, game::RoleData::IdentityType::Ally, 1, 1));
    manager->Data->AllyRoleDataList.back()->HP -= i % 50;
  }
  manager->Show_AllyList_UI();
  game::AllyList_UI* list = game::AllyList_UI::Instance;
  const auto filled = [list] { return list != nullptr && list->RowCount() == 801 && !list->RefreshRunning(); };
  for (int frame = 0; frame < 600 && !filled(); ++frame) game.App->RunFrame(FrameTime);
  engine::ui::ScrollRect* scroll =
      list != nullptr && list->allyContentTransform ? list->allyContentTransform->GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
  if (!filled() || scroll == nullptr || !(scroll->MaxScroll().y > 0.0f)) {
    state.SkipWithError("the ally list did not fill 801 rows in a scroll view that scrolls");
    return;
  }
  constexpr float SweepPixelsPerFrame = 37.0f;
  float direction = 1.0f;
  const auto scrollOn = [&](float pixels) {
    const float next = scroll->ScrollPosition().y + direction * pixels;
    if (next >= scroll->MaxScroll().y || next <= 0.0f) direction = -direction;
    if (pixels > 0.0f) scroll->SetScrollPosition({0.0f, next});
    game.App->RunFrame(FrameTime);
  };
  // Once to the end and back: every row has been on screen before the measured frames.
  const int sweep = static_cast<int>(scroll->MaxScroll().y / SweepPixelsPerFrame) + 2;
  for (int frame = 0; frame < 2 * sweep; ++frame) scrollOn(SweepPixelsPerFrame);
  bench::AllocationCounter allocations;
  for (auto _ : state) scrollOn(pixelsPerFrame);
  allocations.ReportPerIteration(state);
  state.counters["rows"] = static_cast<double>(list->RowCount());
  state.counters["max_scroll_px"] = scroll->MaxScroll().y;
}
void AllyListOf800AlliesScrolling(benchmark::State& state) { AllyListOf800Allies(state, 37.0f); }
BENCHMARK(AllyListOf800AlliesScrolling)->Unit(benchmark::kMillisecond);
void AllyListOf800AlliesStill(benchmark::State& state) { AllyListOf800Allies(state, 0.0f); }
BENCHMARK(AllyListOf800AlliesStill)->Unit(benchmark::kMillisecond);

// 100 entries cycling through the prop table; the prop worked on is the last one's.
std::vector<game::PropNode> BagOf100() {
  std::vector<game::PropNode> list;
  std::vector<int> ids;
  for (const auto& [id, row] : game::MyCommonData::PropID_PropData_Dic()) ids.push_back(id);
  for (int i = 0; i < 100; ++i) list.push_back({ids[static_cast<std::size_t>(i) % ids.size()], 3});
  return list;
}

void BagAddThenReduceOn100Entries(benchmark::State& state) {
  ShippedGame game;
  game::Tips::Plug(&QuietTip);
  std::vector<game::PropNode> list = BagOf100();
  game::MyBagManager bag(list);
  const int propID = list.back().PropID;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    bag.AddPropNode(propID, 2);
    benchmark::DoNotOptimize(bag.ReduceProp(propID, 2));
  }
  allocations.ReportPerIteration(state);
  if (list.size() != 100) state.SkipWithError("the bag changed its entries");
  game::Tips::Unplug(&QuietTip);
}
BENCHMARK(BagAddThenReduceOn100Entries);

game::GameData GameWith50Allies() {
  game::GameData data;
  data.PlayerData = std::make_shared<game::RoleData>("Human", 5, game::RoleData::IdentityType::Player, 2, 2);
  data.MapKey = "home";
  data.PlayerInitialPositionName = "PlayerInitialPosition";
  for (int i = 0; i < 50; ++i) {
    data.AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 1, game::RoleData::IdentityType::Ally, 1, 1));
  }
  data.PropNodeList = BagOf100();
  return data;
}

void SaveOf50AlliesToText(benchmark::State& state) {
  ShippedGame game;
  const game::GameData data = GameWith50Allies();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = game::SavedGameFile::Text(data);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveOf50AlliesToText)->Unit(benchmark::kMicrosecond);

void SaveOf50AlliesToFileWithBackup(benchmark::State& state) {
  ShippedGame game;
  const game::GameData data = GameWith50Allies();
  const std::string file = game.File("Save.json");
  // An old save is there from the start, so every measured write keeps a backup.
  if (!game::SavedGameFile::Write(data, file)) {
    state.SkipWithError("the first save was refused");
    return;
  }
  for (auto _ : state) {
    if (!game::SavedGameFile::Write(data, file)) {
      state.SkipWithError("the save was refused");
      return;
    }
  }
  if (!std::filesystem::exists(file + ".bak")) state.SkipWithError("no backup was kept");
}
BENCHMARK(SaveOf50AlliesToFileWithBackup)->Unit(benchmark::kMillisecond);

}  // namespace

