// Saving and loading a large saved game: 50 hired allies and 100 bag entries.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/base/Log.h"
#include "game/data/GameData.h"
#include "game/data/MyJsonTool.h"

namespace {

using game::GameData;
using game::MyJsonTool;
using game::RoleData;

// Every field follows from the index, so repeated runs build identical roles while neighbouring
// entries still differ. Index 13 gives HP 113, Level 4, "Human", Exp 91, SwordLevel 4 and
// ShieldLevel 2.
RoleData Role(int index, RoleData::IdentityType identity) {
  RoleData role;
  role.HP = 100 + index;
  role.Strength = 30;
  role.Level = 1 + index % 10;
  role.RoleType = index % 2 ? "Human" : "Goblin";
  role.Exp = index * 7;
  role.TheIdentityType = identity;
  role.SwordLevel = 1 + index % 5;
  role.ShieldLevel = 1 + index % 4;
  return role;
}

GameData LargeGame() {
  GameData data;
  data.PlayerData = std::make_shared<RoleData>(Role(0, RoleData::IdentityType::Player));
  data.WarMapLayer = 7;
  data.WarMapCleared = true;
  data.MapKey = "war_007";
  data.PlayerInitialPositionName = "PlayerInitialPosition";
  // The pairs run from {1, 1} to {100, 298}, so no two entries are alike.
  for (int i = 0; i < 100; ++i) data.PropNodeList.push_back({i + 1, 3 * i + 1});
  for (int i = 0; i < 50; ++i) {
    // Index 0 went to the player, so allies take 1 to 50; the last one has HP 150 and Level 1, as
    // the level wraps every ten.
    data.AllyRoleDataList.push_back(std::make_shared<RoleData>(Role(i + 1, RoleData::IdentityType::Ally)));
  }
  return data;
}

// The load benchmarks read the game back under the same "data" key, so the key must change in all
// places together.
std::string SaveText(const GameData& data) {
  MyJsonTool document;
  document.Add("data", data);
  return document.GetJsonString();
}

void BM_SaveLargeGame_ToText(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Off);
  const GameData data = LargeGame();
  // Created after the game is built, so that building it stays out of the reported allocations.
  bench::AllocationCounter allocations;
  for (auto _ : state) benchmark::DoNotOptimize(SaveText(data));
  allocations.ReportPerIteration(state);
  // This extra save only measures the text's length; it comes after the report so its allocations
  // are not counted.
  state.counters["bytes"] = static_cast<double>(SaveText(data).size());
}
BENCHMARK(BM_SaveLargeGame_ToText);

void BM_LoadLargeGame_FromText(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Off);
  const std::string text = SaveText(LargeGame());
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    // A new document each time keeps one load from reusing another's state; its construction and
    // destruction are therefore timed too.
    MyJsonTool document;
    document.LoadJson_ByJsonString(text);
    benchmark::DoNotOptimize(document.Get<GameData>("data"));
  }
  allocations.ReportPerIteration(state);
}
BENCHMARK(BM_LoadLargeGame_FromText);

// The document written to a file: the atomic replace with its fsyncs. Keeping the old save as
// the backup is the save file's rule (SavedGameFile), measured with the game manager's save.
void BM_SaveLargeGame_ToFile(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Off);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morrowhilldon-bench-save";
  // Succeeds as well when an earlier run left the folder behind.
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Save.json").string();
  const GameData data = LargeGame();
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    // Filling the document is timed along with the write, so the result includes the conversion
    // work of the text benchmark.
    MyJsonTool document;
    document.Add("data", data);
    document.SaveJson_ToJsonFilePath(path);
  }
  allocations.ReportPerIteration(state);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLargeGame_ToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeGame_FromFile(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Off);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morrowhilldon-bench-load";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Save.json").string();
  {
    MyJsonTool document;
    document.Add("data", LargeGame());
    document.SaveJson_ToJsonFilePath(path);
  }
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    MyJsonTool document;
    document.LoadJson_ByJsonFilePath_NotResourcesLoad(path);
    benchmark::DoNotOptimize(document.Get<GameData>("data"));
  }
  allocations.ReportPerIteration(state);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLargeGame_FromFile);

}  // namespace
