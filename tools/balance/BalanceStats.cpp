/*
 * Turns the visits of many runs into balance figures and judges them against the campaign's goals.
 * Summarise makes per-seed figures for each run, feeds the runs without an Error into tallies
 * keyed by map, and closes those tallies into rates and medians after the last run. CheckGoals
 * works on the finished summary alone, so it needs no access to the runs.
 */
#include "tools/balance/BalanceStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace tools::balance {
namespace {

// What one map's visits add up to while the runs are read.
struct MapTally {
  MapFigures Figures;
  std::vector<double> SecondsToClear;
  std::vector<double> Money;
  std::vector<double> Levels;
  std::vector<double> FirstMoney;
  std::vector<double> FirstLevels;
  int FirstAttemptClears = 0;
};

void TallyRun(const SeedRun& run, std::map<std::string, MapTally>& tallies) {
  std::map<std::string, bool> seen;  // map -> cleared by this run already
  for (const BattleVisit& visit : run.Visits) {
    MapTally& tally = tallies[visit.Map];
    tally.Figures.Map = visit.Map;
    ++tally.Figures.Attempts;
    tally.Figures.Deaths += visit.Deaths;
    tally.Money.push_back(static_cast<double>(visit.MoneyOnEntry));
    tally.Levels.push_back(visit.LevelOnEntry);
    // Asked before the operator[] lookups on `seen` below, because those insert the map and it
    // would then count as visited. A run that fails war_002 and then clears it twice adds 3
    // attempts, 2 clears, 1 run entering, 1 run clearing and no first-attempt clear.
    const bool first = !seen.contains(visit.Map);
    if (first) {
      ++tally.Figures.RunsEntering;
      if (visit.Cleared) ++tally.FirstAttemptClears;
      tally.FirstMoney.push_back(static_cast<double>(visit.MoneyOnEntry));
      tally.FirstLevels.push_back(visit.LevelOnEntry);
    }
    if (visit.Cleared) {
      ++tally.Figures.Clears;
      // Only a run's first clear gives a time, so a map that one run clears repeatedly weighs once
      // in the median.
      if (!seen[visit.Map]) {
        ++tally.Figures.RunsClearing;
        tally.SecondsToClear.push_back(visit.ClearedAtSeconds);
      }
    }
    seen[visit.Map] = seen[visit.Map] || visit.Cleared;
  }
}

// Moves the sample lists out of the tally, so a tally can be finished only once.
MapFigures Finish(MapTally& tally) {
  MapFigures figures = tally.Figures;
  const auto share = [](int part, int whole) { return whole == 0 ? 0.0 : static_cast<double>(part) / whole; };
  figures.FirstAttemptClearRate = share(tally.FirstAttemptClears, figures.RunsEntering);
  figures.ClearRate = share(figures.Clears, figures.Attempts);
  figures.MedianSecondsToClear = Median(std::move(tally.SecondsToClear));
  figures.MedianMoneyOnEntry = Median(std::move(tally.Money));
  figures.MedianLevelOnEntry = Median(std::move(tally.Levels));
  figures.MedianMoneyOnFirstEntry = Median(std::move(tally.FirstMoney));
  figures.MedianLevelOnFirstEntry = Median(std::move(tally.FirstLevels));
  return figures;
}

SeedFigures FiguresOf(const SeedRun& run) {
  SeedFigures seed;
  seed.Seed = run.Seed;
  seed.GameSeconds = run.GameSeconds;
  seed.Error = run.Error;
  // The line starts at depth 0, so a run without visits still has a point.
  seed.Depth.push_back({0.0, 0});
  for (const BattleVisit& visit : run.Visits) {
    ++seed.Attempts;
    seed.Deaths += visit.Deaths;
    if (visit.Cleared) ++seed.Clears;
    const int number = WarNumberOf(visit.Map);
    // Only a new deepest map adds a step: entering war_001, war_003 and then war_002 gives depths
    // 0, 1, 3. Maps that are not battle maps number 0 and never pass this test.
    if (number > seed.DeepestWarMap) {
      seed.DeepestWarMap = number;
      seed.Depth.push_back({visit.EnteredAtSeconds, number});
    }
    if (visit.Map == LastWarMap && visit.Cleared && !seed.ClearedWar010) {
      seed.ClearedWar010 = true;
      seed.SecondsToWar010 = visit.ClearedAtSeconds;
    }
  }
  return seed;
}

}  // namespace

int WarNumberOf(const std::string& mapKey) {
  // rfind from position 0 can match only at the start, so this is a prefix test; a bare "war_" has
  // no digits and gives 0.
  if (mapKey.rfind("war_", 0) != 0 || mapKey.size() == 4) return 0;
  int number = 0;
  for (std::size_t at = 4; at < mapKey.size(); ++at) {
    if (mapKey[at] < '0' || mapKey[at] > '9') return 0;
    number = number * 10 + (mapKey[at] - '0');
  }
  return number;
}

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // An even count takes the mean of the middle two: 1, 3, 4, 10 gives 3.5.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

BalanceSummary Summarise(const std::vector<SeedRun>& runs) {
  BalanceSummary summary;
  std::map<std::string, MapTally> tallies;
  for (const SeedRun& run : runs) {
    // Added before the Error check, so a failed run keeps its row and still counts among the seeds
    // in the 80% goal.
    summary.Seeds.push_back(FiguresOf(run));
    if (!run.Error.empty()) {
      ++summary.FailedRuns;
      continue;
    }
    TallyRun(run, tallies);
    if (summary.Seeds.back().ClearedWar010) ++summary.SeedsClearingWar010;
  }
  // std::map iterates by key, which puts the figures in map key order.
  for (auto& [map, tally] : tallies) summary.Maps.push_back(Finish(tally));
  return summary;
}

std::vector<GoalCheck> CheckGoals(const BalanceSummary& summary) {
  std::vector<GoalCheck> checks;
  const int seeds = static_cast<int>(summary.Seeds.size());
  // Whole-number form of the 80% share, free of rounding: 16 of 20 gives 80 >= 80 and holds.
  // Without the seeds > 0 test an empty summary would hold too.
  checks.push_back({"at least 80% of the seeds clear war_010", fmt::format("{} of {}", summary.SeedsClearingWar010, seeds),
                    seeds > 0 && summary.SeedsClearingWar010 * 5 >= seeds * 4});
  const auto mapNumbered = [&](int number) -> const MapFigures* {
    for (const MapFigures& map : summary.Maps) {
      if (WarNumberOf(map.Map) == number) return &map;
    }
    return nullptr;
  };
  std::string times;
  bool growing = true;
  std::optional<double> previous;
  for (int number = 1; number <= 10; ++number) {
    const MapFigures* map = mapNumbered(number);
    const std::optional<double> time = map != nullptr ? map->MedianSecondsToClear : std::nullopt;
    times += (number > 1 ? ", " : "") + (time ? fmt::format("{:.1f}", *time / 60.0) : std::string("-"));
    // Strictly longer each time; an equal median or a map without one misses the goal for good, as
    // `growing` never turns true again.
    growing = growing && time && (!previous || *time > *previous);
    previous = time;
  }
  checks.push_back({"the median time to clear grows from war_001 to war_010", times + " min", growing});
  const MapFigures* first = mapNumbered(1);
  const MapFigures* last = mapNumbered(10);
  const auto rate = [](const MapFigures* map) { return map != nullptr ? map->FirstAttemptClearRate : 0.0; };
  checks.push_back({"first-attempt clear rate on war_001 at least 90%", fmt::format("{:.0f}%", rate(first) * 100.0),
                    first != nullptr && rate(first) >= 0.9});
  checks.push_back({"first-attempt clear rate on war_010 between 20% and 70%", fmt::format("{:.0f}%", rate(last) * 100.0),
                    last != nullptr && rate(last) >= 0.2 && rate(last) <= 0.7});
  return checks;
}

}  // namespace tools::balance
