#pragma once
// What the town is worth: the figures a designer sets side by side for a run that shops and
// heals and one that does not (`balance --bot-no-shopping`, passed back with `--compare DIR`):
// per run kind the median deepest battle map at fixed game times, the median time to the first
// clear of war_010 and the deaths per map; and the goal that a run with the town gets deeper.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/balance/BalanceStats.h"

namespace tools::balance {

struct RunKindFigures {
  // The game times the depth is read at: 15, 30, 45 and 60 minutes.
  static constexpr std::array<double, 4> Minutes{15, 30, 45, 60};

  int Seeds = 0;
  int SeedsClearingWar010 = 0;
  // Median over the seeds of the deepest battle map reached by each of Minutes (0: none yet).
  std::array<double, Minutes.size()> MedianDeepestAt{};
  // Median over the seeds that cleared war_010 of the game time of that first clear.
  std::optional<double> MedianSecondsToWar010;
  // Deaths per battle map over all seeds, war_001 to war_010.
  std::array<int, 10> DeathsPerMap{};
  int Deaths = 0;
};

class TownComparison {
 public:
  static RunKindFigures FiguresOf(const BalanceSummary& summary);
  // The figures of an earlier report's balance.json text; throws std::runtime_error saying
  // what is missing when the text is not such a report.
  static RunKindFigures FiguresOfReport(const std::string& balanceJson);

  // The town matters: with the town the median time to war_010 is sooner and the median
  // deepest map at 15, 30 and 45 minutes is at least as deep.
  static GoalCheck Goal(const RunKindFigures& withTown, const RunKindFigures& withoutTown);
  // The Markdown section: both run kinds side by side, and the goal.
  static std::string Markdown(const RunKindFigures& withTown, const RunKindFigures& withoutTown);
  // The same for balance.json's "town" object.
  static nlohmann::ordered_json Json(const RunKindFigures& withTown, const RunKindFigures& withoutTown);
};

}  // namespace tools::balance
