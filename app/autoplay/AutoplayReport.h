#pragma once
// What an autoplay run did and how the program ran meanwhile: the play figures, which the same
// seed repeats exactly, and the measured ones (frame times, frames per second, heap
// allocations in steady play), which depend on the machine. Filled by the autoplay driver and
// its play watch; printed as a few lines and written as JSON.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct AutoplayReport {
  std::uint32_t Seed = 0;
  std::uint64_t Frames = 0;
  double GameSeconds = 0.0;
  int MapsEntered = 0;
  int MapsCleared = 0;
  int Kills = 0;
  int Deaths = 0;
  long long MoneyEarned = 0;
  long long MoneySpent = 0;
  int PropsBought = 0;
  int AlliesHired = 0;
  int AlliesLost = 0;
  int LevelsGained = 0;
  // Sword and shield levels bought at the forge; props used from the ally list to heal.
  int Upgrades = 0;
  int Heals = 0;
  int CupsFilled = 0;  // cups of water drawn at the well
  int FruitPicked = 0;  // fruit picked from the town's trees
  int Saves = 0;
  // Whether the run carried on a saved game (the start panel's continue button) or began a
  // new one, and the first map it played.
  bool ContinuedSavedGame = false;
  std::string FirstMap;
  // The furthest battle map reached (0: never left home) and the map the run ended on.
  int DeepestWarMap = 0;
  std::string LastMap;
  std::string LastState;

  // One stay on a battle map, from entering it to leaving it: what the hero brought (money,
  // level) and game time on entry, whether and when (game time) it was cleared, the hero's
  // deaths there. The balance report reads these.
  struct BattleVisit {
    std::string Map;
    double EnteredAtSeconds = 0.0;
    long long MoneyOnEntry = 0;
    int LevelOnEntry = 0;
    bool Cleared = false;
    double ClearedAtSeconds = 0.0;
    int Deaths = 0;
  };
  std::vector<BattleVisit> BattleVisits;
  // Per battle map, in the order first entered: visits, clears, deaths.
  struct BattleMapFigures {
    std::string Map;
    int Entered = 0;
    int Cleared = 0;
    int Deaths = 0;
  };
  std::vector<BattleMapFigures> BattleMaps() const;

  // Measured: these change from run to run.
  double SlowestFrameMilliseconds = 0.0;
  double FramesPerSecond = 0.0;
  std::uint64_t SteadyFrames = 0;
  std::uint64_t SteadyAllocations = 0;
  double AllocationsPerSteadyFrame() const {
    return SteadyFrames == 0 ? 0.0 : static_cast<double>(SteadyAllocations) / static_cast<double>(SteadyFrames);
  }

  std::string ToText() const;
  std::string ToJson() const;
  // Written next to the save as autoplay-report.json; replaced atomically so a reader never
  // sees half a report.
  void WriteTo(const std::filesystem::path& dataFolder) const;
  static constexpr const char* FileName = "autoplay-report.json";
};

}  // namespace app
