#pragma once
// The balance figures over many autoplay runs: per battle map (attempts, clears, the share of
// runs that cleared it on their first attempt, deaths, median game time to the first clear,
// median money and level on entry) and per run (deepest map, whether and when war_010 fell,
// the deepest map over game time). Pure: it reads what the runs' reports hold and nothing else.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::balance {

// One stay on a battle map, as an autoplay report lists it.
struct BattleVisit {
  std::string Map;
  double EnteredAtSeconds = 0.0;
  long long MoneyOnEntry = 0;
  int LevelOnEntry = 0;
  bool Cleared = false;
  double ClearedAtSeconds = 0.0;
  int Deaths = 0;
};

// One autoplay run: its seed, how long it played and its battle-map visits in order. A run
// whose program failed has an Error and counts for no map.
struct SeedRun {
  static SeedRun Of(std::uint32_t seed, double gameSeconds = 0.0, std::vector<BattleVisit> visits = {}, std::string error = {}) {
    SeedRun run;
    run.Seed = seed;
    run.GameSeconds = gameSeconds;
    run.Visits = std::move(visits);
    run.Error = std::move(error);
    return run;
  }
  std::uint32_t Seed = 0;
  double GameSeconds = 0.0;
  std::vector<BattleVisit> Visits;
  std::string Error;
};

struct MapFigures {
  std::string Map;
  int Attempts = 0;
  int Clears = 0;
  int Deaths = 0;
  int RunsEntering = 0;
  int RunsClearing = 0;
  // Of the runs that entered the map, the share whose first visit cleared it (0..1).
  double FirstAttemptClearRate = 0.0;
  // Of all attempts, the share that cleared (0..1).
  double ClearRate = 0.0;
  // Game time from a run's start to its first clear of the map, median over the runs that cleared it.
  std::optional<double> MedianSecondsToClear;
  std::optional<double> MedianMoneyOnEntry;
  std::optional<double> MedianLevelOnEntry;
  // The same over each seed's first visit only: what the hero brought the first time.
  std::optional<double> MedianMoneyOnFirstEntry;
  std::optional<double> MedianLevelOnFirstEntry;
};

// A point on a run's line: from `Seconds` on, its deepest battle map was `DeepestWarMap`.
struct DepthStep {
  double Seconds = 0.0;
  int DeepestWarMap = 0;
};

struct SeedFigures {
  std::uint32_t Seed = 0;
  double GameSeconds = 0.0;
  int DeepestWarMap = 0;
  bool ClearedWar010 = false;
  std::optional<double> SecondsToWar010;
  int Attempts = 0;
  int Clears = 0;
  int Deaths = 0;
  std::vector<DepthStep> Depth;
  std::string Error;
};

struct BalanceSummary {
  std::vector<MapFigures> Maps;  // by map key
  std::vector<SeedFigures> Seeds;  // in the runs' order
  int SeedsClearingWar010 = 0;
  int FailedRuns = 0;
};

// One of the balance goals the campaign is tuned to, with whether these runs hold it.
struct GoalCheck {
  std::string Goal;
  std::string Measured;
  bool Held = false;
};

// The campaign's balance goals: at least 80% of the seeds clear war_010; the median time to
// clear grows from each battle map to the next, war_001 to war_010; the first-attempt clear
// rate is at least 90% on war_001 and between 20% and 70% on war_010.
std::vector<GoalCheck> CheckGoals(const BalanceSummary& summary);

// The number of a battle map key ("war_007" is 7); 0 for any other map.
int WarNumberOf(const std::string& mapKey);
// The median of the values; none for no values.
std::optional<double> Median(std::vector<double> values);
BalanceSummary Summarise(const std::vector<SeedRun>& runs);

// The map whose clear the per-seed figures follow.
inline constexpr const char* LastWarMap = "war_010";

}  // namespace tools::balance
