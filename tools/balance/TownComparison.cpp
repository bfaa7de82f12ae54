/*
 * Condenses a summary into a handful of figures per run kind and sets the kind with shopping
 * beside the one without. The figures come either from a summary in memory or from an earlier
 * report's JSON, which is first rebuilt into a partial summary so that both go through the same
 * FiguresOf. Goal decides whether the town pays off, and the Markdown and JSON sections each call
 * it on the same pair, so their verdicts agree. The argument order matters throughout: with the
 * town first, without it second.
 */
#include "tools/balance/TownComparison.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tools::balance {
namespace {

// The deepest battle map a seed had reached by `seconds` of game time.
int DeepestBy(const SeedFigures& seed, double seconds) {
  // Relies on the steps being in time order, as it stops at the first later one. With steps at 0,
  // 300 and 1000 seconds for depths 0, 1 and 2, asking for 900 gives 1; a step exactly at
  // `seconds` counts.
  int deepest = 0;
  for (const DepthStep& step : seed.Depth) {
    if (step.Seconds > seconds) break;
    deepest = step.DeepestWarMap;
  }
  return deepest;
}

std::string MinutesText(const std::optional<double>& seconds) {
  return seconds ? fmt::format("{:.1f} min", *seconds / 60.0) : "-";
}

nlohmann::ordered_json OrNull(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// An earlier report's seeds and maps, as far as the comparison reads them.
BalanceSummary SummaryOfReport(const nlohmann::json& report) {
  // Only the fields that FiguresOf reads, and the clear total, are filled; the others keep their
  // defaults. If FiguresOf comes to use another one, it has to be read here as well.
  BalanceSummary summary;
  for (const nlohmann::json& seed : report.at("seeds")) {
    SeedFigures figures;
    figures.Seed = seed.at("seed").get<std::uint32_t>();
    figures.ClearedWar010 = seed.at("clearedWar010").get<bool>();
    // The key must be present even for a seed that never cleared war_010; its null leaves the
    // optional empty.
    if (!seed.at("secondsToWar010").is_null()) figures.SecondsToWar010 = seed.at("secondsToWar010").get<double>();
    figures.Error = seed.at("error").get<std::string>();
    for (const nlohmann::json& step : seed.at("depth")) {
      figures.Depth.push_back({step.at("seconds").get<double>(), step.at("deepestWarMap").get<int>()});
    }
    summary.SeedsClearingWar010 += figures.ClearedWar010 ? 1 : 0;
    summary.Seeds.push_back(std::move(figures));
  }
  for (const nlohmann::json& map : report.at("maps")) {
    MapFigures figures;
    figures.Map = map.at("map").get<std::string>();
    figures.Deaths = map.at("deaths").get<int>();
    summary.Maps.push_back(std::move(figures));
  }
  return summary;
}

}  // namespace

RunKindFigures TownComparison::FiguresOf(const BalanceSummary& summary) {
  RunKindFigures figures;
  std::array<std::vector<double>, RunKindFigures::Minutes.size()> depths;
  std::vector<double> toWar010;
  for (const SeedFigures& seed : summary.Seeds) {
    // A failed run is left out of the seed count and the medians, so it does not pull the depths
    // towards 0.
    if (!seed.Error.empty()) continue;
    ++figures.Seeds;
    // Every counted seed adds one depth per checkpoint, even if its run ended earlier; its last
    // depth then stands. Steps are in seconds, hence the factor 60.
    for (std::size_t at = 0; at < depths.size(); ++at) depths[at].push_back(DeepestBy(seed, RunKindFigures::Minutes[at] * 60.0));
    if (seed.SecondsToWar010) {
      ++figures.SeedsClearingWar010;
      toWar010.push_back(*seed.SecondsToWar010);
    }
  }
  // No seeds means no median, which becomes 0, the same as no battle map reached.
  for (std::size_t at = 0; at < depths.size(); ++at) figures.MedianDeepestAt[at] = Median(depths[at]).value_or(0.0);
  figures.MedianSecondsToWar010 = Median(toWar010);
  for (const MapFigures& map : summary.Maps) {
    const int number = WarNumberOf(map.Map);
    // Leaves out maps numbered 0 and those beyond the array, which would index outside it. The
    // total below is added after this test, so it equals the sum of the per-map deaths.
    if (number < 1 || number > static_cast<int>(figures.DeathsPerMap.size())) continue;
    figures.DeathsPerMap[static_cast<std::size_t>(number - 1)] += map.Deaths;
    figures.Deaths += map.Deaths;
  }
  return figures;
}

RunKindFigures TownComparison::FiguresOfReport(const std::string& balanceJson) {
  try {
    return FiguresOf(SummaryOfReport(nlohmann::json::parse(balanceJson)));
  } catch (const nlohmann::json::exception& error) {
    // Syntax errors, missing keys and wrong types all derive from this one JSON exception, so
    // callers have a single error type to handle, with the library's message kept in the text.
    throw std::runtime_error(fmt::format("not a balance report: {}", error.what()));
  }
}

GoalCheck TownComparison::Goal(const RunKindFigures& withTown, const RunKindFigures& withoutTown) {
  // Sooner to war_010 (a run kind that never clears it is never sooner), and no shallower at
  // 15, 30 and 45 minutes: by the hour's end both kinds stand on war_010.
  bool held = withTown.MedianSecondsToWar010 &&
              (!withoutTown.MedianSecondsToWar010 || *withTown.MedianSecondsToWar010 < *withoutTown.MedianSecondsToWar010);
  std::string depths;
  // Stops one short of the end to leave out the 60-minute entry, so a checkpoint added to Minutes
  // brings the present last one into the goal.
  for (std::size_t at = 0; at + 1 < RunKindFigures::Minutes.size(); ++at) {
    // Equal depths pass. The text is still built after a miss, so the report shows all the
    // compared depths.
    held = held && withTown.MedianDeepestAt[at] >= withoutTown.MedianDeepestAt[at];
    depths += fmt::format("{}{:.0f} min: {:g} vs {:g}", at == 0 ? "" : ", ", RunKindFigures::Minutes[at], withTown.MedianDeepestAt[at],
                          withoutTown.MedianDeepestAt[at]);
  }
  return {"the town matters: with shopping war_010 falls sooner and the median deepest map at 15/30/45 min is no shallower",
          fmt::format("war_010 at {} vs {}; deepest at {}", MinutesText(withTown.MedianSecondsToWar010),
                      MinutesText(withoutTown.MedianSecondsToWar010), depths),
          held};
}

std::string TownComparison::Markdown(const RunKindFigures& withTown, const RunKindFigures& withoutTown) {
  std::string text = "## The town: with shopping and without (--bot-no-shopping)\n\n| figure | with shopping | without |\n|---|---:|---:|\n";
  const auto row = [&text](const std::string& figure, const std::string& with, const std::string& without) {
    text += fmt::format("| {} | {} | {} |\n", figure, with, without);
  };
  row("seeds clearing war_010", fmt::format("{} of {}", withTown.SeedsClearingWar010, withTown.Seeds),
      fmt::format("{} of {}", withoutTown.SeedsClearingWar010, withoutTown.Seeds));
  row("median time to war_010", MinutesText(withTown.MedianSecondsToWar010), MinutesText(withoutTown.MedianSecondsToWar010));
  for (std::size_t at = 0; at < RunKindFigures::Minutes.size(); ++at) {
    // {:g} drops needless zeros: a median of 4 prints as 4, while one between two maps prints as
    // 3.5.
    row(fmt::format("median deepest map at {:.0f} min", RunKindFigures::Minutes[at]), fmt::format("{:g}", withTown.MedianDeepestAt[at]),
        fmt::format("{:g}", withoutTown.MedianDeepestAt[at]));
  }
  row("deaths", std::to_string(withTown.Deaths), std::to_string(withoutTown.Deaths));
  for (std::size_t map = 0; map < withTown.DeathsPerMap.size(); ++map) {
    // The array starts at 0 and the maps at 1, so index 6 is the row for war_007.
    row(fmt::format("deaths on war_{:03}", map + 1), std::to_string(withTown.DeathsPerMap[map]), std::to_string(withoutTown.DeathsPerMap[map]));
  }
  const GoalCheck goal = Goal(withTown, withoutTown);
  text += fmt::format("\nGoal: {}: {} ({}).\n", goal.Goal, goal.Held ? "held" : "missed", goal.Measured);
  return text;
}

nlohmann::ordered_json TownComparison::Json(const RunKindFigures& withTown, const RunKindFigures& withoutTown) {
  // One lambda shapes both run kinds, so their objects have the same keys and can be compared
  // field by field.
  const auto kind = [](const RunKindFigures& figures) {
    nlohmann::ordered_json deepest = nlohmann::ordered_json::array();
    for (std::size_t at = 0; at < RunKindFigures::Minutes.size(); ++at) {
      deepest.push_back({{"minutes", RunKindFigures::Minutes[at]}, {"medianDeepestWarMap", figures.MedianDeepestAt[at]}});
    }
    return nlohmann::ordered_json{{"seeds", figures.Seeds},
                                  {"seedsClearingWar010", figures.SeedsClearingWar010},
                                  {"medianSecondsToWar010", OrNull(figures.MedianSecondsToWar010)},
                                  {"deepestAt", deepest},
                                  {"deaths", figures.Deaths},
                                  {"deathsPerMap", figures.DeathsPerMap}};
  };
  const GoalCheck goal = Goal(withTown, withoutTown);
  // Nested braces become a JSON object only when every inner pair starts with a string; otherwise
  // the library builds an array.
  return {{"withShopping", kind(withTown)}, {"withoutShopping", kind(withoutTown)},
          {"goal", {{"goal", goal.Goal}, {"measured", goal.Measured}, {"held", goal.Held}}}};
}

}  // namespace tools::balance
