/*
 * Renders one finished BalanceSummary as Markdown, JSON and SVG text, and leaves writing the files
 * to the caller. The Markdown and JSON forms each ask CheckGoals for the verdicts, so both show
 * the same ones. The picture is built by appending to one string: Svg fixes the time scale and the
 * frame, then the depth panel and the clear-rate panel draw into their own halves using the shared
 * layout constants. Figures without a value become "-" in tables and null in JSON, which keeps
 * them apart from a real zero.
 */
#include "tools/balance/BalanceWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tools::balance {
namespace {

std::string Minutes(const std::optional<double>& seconds) {
  return seconds ? fmt::format("{:.1f} min", *seconds / 60.0) : "-";
}

std::string Number(const std::optional<double>& value) { return value ? fmt::format("{:.0f}", *value) : "-"; }

std::string Percent(double share) { return fmt::format("{:.0f}%", share * 100.0); }

// Both branches are spelled out as JSON values so the conditional has one type; an absent median
// stays in the object as null, and readers can rely on the key being there.
nlohmann::ordered_json OrNull(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

void MapTable(const BalanceSummary& summary, std::string& text) {
  text += "| map | attempts | clears | clear rate | first-attempt clear rate | deaths | median time to clear | median money on entry | median level on entry | on first entry: money, level |\n";
  text += "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const MapFigures& map : summary.Maps) {
    // The summary holds the first-attempt share but not its count, so the count is worked back
    // from it. Adding 0.5 before the cast rounds to the nearest whole: 7 of 9 stored as 0.777...
    // comes back as 7 even if the product lands just under it.
    text += fmt::format("| {} | {} | {} | {} | {} ({} of {}) | {} | {} | {} | {} | {}, {} |\n", map.Map, map.Attempts, map.Clears,
                        Percent(map.ClearRate), Percent(map.FirstAttemptClearRate),
                        static_cast<int>(map.FirstAttemptClearRate * map.RunsEntering + 0.5), map.RunsEntering, map.Deaths,
                        Minutes(map.MedianSecondsToClear), Number(map.MedianMoneyOnEntry), Number(map.MedianLevelOnEntry),
                        Number(map.MedianMoneyOnFirstEntry), Number(map.MedianLevelOnFirstEntry));
  }
}

void SeedTable(const BalanceSummary& summary, std::string& text) {
  text += "| seed | deepest map | cleared war_010 | time to war_010 | attempts | clears | deaths | note |\n";
  text += "|---:|---:|---|---:|---:|---:|---:|---|\n";
  for (const SeedFigures& seed : summary.Seeds) {
    // Depth 0 means the seed entered no numbered battle map and shows as "-". A failed seed keeps
    // its row, with its Error as the note.
    text += fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} |\n", seed.Seed,
                        seed.DeepestWarMap == 0 ? std::string("-") : fmt::format("war_{:03}", seed.DeepestWarMap),
                        seed.ClearedWar010 ? "yes" : "no", Minutes(seed.SecondsToWar010), seed.Attempts, seed.Clears,
                        seed.Deaths, seed.Error);
  }
}

// The picture's frame: two panels side by side.
constexpr double Width = 960, Height = 420;
// SVG's y grows downwards, so PanelBottom is the larger number and heights are subtracted from it.
// Both panels share the top and bottom, which are 310 units apart.
constexpr double LineLeft = 60, LineRight = 560, PanelTop = 50, PanelBottom = 360;
constexpr double BarLeft = 620, BarRight = 930;
constexpr int WarMaps = 10;

// A colour per seed, spread around the colour wheel.
std::string SeedColour(std::size_t index, std::size_t count) {
  // Seed 5 by index of 20 gets hue 90. The last index stays below 360, so it does not come round
  // to the first seed's red; the max guards the division for an empty list.
  return fmt::format("hsl({:.0f},70%,40%)", 360.0 * static_cast<double>(index) / static_cast<double>(std::max<std::size_t>(count, 1)));
}

void DepthPanel(const BalanceSummary& summary, double seconds, std::string& svg) {
  // `seconds` must be above zero, which Svg sees to. With 3600 seconds across the panel, 900 lands
  // at 60 + 500 * 0.25 = 185; later times are held at the right edge.
  const auto x = [&](double at) { return LineLeft + (LineRight - LineLeft) * std::min(at / seconds, 1.0); };
  // Each map is 31 units high: depth 0 sits at 360 and war_010 at 50. The product is a double
  // before the division, so no whole-number truncation occurs.
  const auto y = [](int map) { return PanelBottom - (PanelBottom - PanelTop) * map / WarMaps; };
  svg += fmt::format("<text x=\"{}\" y=\"30\" font-size=\"15\">deepest battle map over game time, one line per seed</text>\n", LineLeft);
  // The grid comes first because SVG paints in document order, and the seeds' lines have to lie
  // over it.
  for (int map = 0; map <= WarMaps; ++map) {
    svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n", LineLeft, y(map), LineRight, y(map));
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\">{}</text>\n", LineLeft - 6, y(map) + 4, map);
  }
  // Five labels at the quarters of the time span, so a 60-minute span reads 0, 15, 30, 45 and 60
  // min.
  for (int tick = 0; tick <= 4; ++tick) {
    const double at = seconds * tick / 4;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" text-anchor=\"middle\">{:.0f} min</text>\n", x(at), PanelBottom + 18, at / 60.0);
  }
  for (std::size_t index = 0; index < summary.Seeds.size(); ++index) {
    const SeedFigures& seed = summary.Seeds[index];
    std::string points;
    int depth = 0;
    for (const DepthStep& step : seed.Depth) {
      // Two points at the same time, the old depth and then the new one, make a vertical step; a
      // single point would draw a slope, as if the run had deepened gradually. The step from depth
      // 1 to 3 at 900 seconds of 3600 gives 185.0,329.0 and 185.0,267.0.
      points += fmt::format("{:.1f},{:.1f} {:.1f},{:.1f} ", x(step.Seconds), y(depth), x(step.Seconds), y(step.DeepestWarMap));
      depth = step.DeepestWarMap;
    }
    // Carries the last depth on to the end of the run, so a seed that stopped early has a shorter
    // line.
    points += fmt::format("{:.1f},{:.1f}", x(seed.GameSeconds), y(depth));
    svg += fmt::format("<polyline fill=\"none\" stroke-width=\"2\" stroke=\"{}\" points=\"{}\"><title>seed {}</title></polyline>\n",
                       SeedColour(index, summary.Seeds.size()), points, seed.Seed);
    // A dot where the seed first cleared the last map.
    if (seed.SecondsToWar010) {
      // The same index and count as the line above give the dot its seed's colour.
      svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4\" fill=\"{}\"/>\n", x(*seed.SecondsToWar010), y(WarMaps),
                         SeedColour(index, summary.Seeds.size()));
    }
  }
  // The numbered arguments are left, bottom, right and top; the axes are drawn last so that they
  // cover the grid lines beneath them.
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"black\"/><line x1=\"{0}\" y1=\"{3}\" x2=\"{0}\" y2=\"{1}\" stroke=\"black\"/>\n",
                     LineLeft, PanelBottom, LineRight, PanelTop);
}

void ClearRatePanel(const BalanceSummary& summary, std::string& svg) {
  svg += fmt::format("<text x=\"{}\" y=\"30\" font-size=\"15\">clear rate: all attempts (light), first (dark)</text>\n", BarLeft);
  // One slot of 31 units per map. Each holds two bars of 12.5 units that meet in the middle, with
  // 3 units free at either side, so neighbouring maps stand 6 units apart.
  const double slot = (BarRight - BarLeft) / WarMaps;
  const auto height = [](double share) { return (PanelBottom - PanelTop) * std::clamp(share, 0.0, 1.0); };
  for (int percent = 0; percent <= 100; percent += 25) {
    const double at = PanelBottom - height(percent / 100.0);
    svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n", BarLeft, at, BarRight, at);
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\">{}%</text>\n", BarLeft - 4, at + 4, percent);
  }
  for (int number = 1; number <= WarMaps; ++number) {
    const double left = BarLeft + slot * (number - 1);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" text-anchor=\"middle\">{}</text>\n", left + slot / 2, PanelBottom + 18, number);
    const auto map = std::find_if(summary.Maps.begin(), summary.Maps.end(), [&](const MapFigures& m) { return WarNumberOf(m.Map) == number; });
    // A map that no counted run entered keeps its number under the axis but gets no bars. Leaving
    // the slot empty keeps the others in place, since positions follow the map number and not the
    // index in Maps.
    if (map == summary.Maps.end()) continue;
    // A rect is placed by its top edge, so y is the bottom less the height: a clear rate of 0.5 is
    // 155 high and starts at 205. The nested title shows as a tooltip in viewers that support it.
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#8fb8de\"><title>{}: {} of {} attempts</title></rect>\n",
                       left + 3, PanelBottom - height(map->ClearRate), slot / 2 - 3, height(map->ClearRate), map->Map, map->Clears, map->Attempts);
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#2b5d8a\"/>\n", left + slot / 2,
                       PanelBottom - height(map->FirstAttemptClearRate), slot / 2 - 3, height(map->FirstAttemptClearRate));
  }
  svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"black\"/>\n", BarLeft, PanelBottom, BarRight);
}

}  // namespace

std::string BalanceWriter::Markdown(const BalanceSummary& summary, const RunDescription& run) {
  // 3600 frames make a minute of game time, at 60 a second, so 216000 frames read as 60 min. The
  // seed total includes the failed runs, which are also counted separately.
  std::string text = fmt::format("# Balance report\n\nAutoplay runs: seeds {}, {} frames each ({:.0f} min of game time).\n"
                                 "{} of {} seeds cleared war_010; {} runs failed.\n\n## Battle maps (all seeds)\n\n",
                                 run.Seeds, run.Frames, static_cast<double>(run.Frames) / 3600.0, summary.SeedsClearingWar010,
                                 summary.Seeds.size(), summary.FailedRuns);
  MapTable(summary, text);
  text += "\n## Goals\n\n| goal | measured | held |\n|---|---|---|\n";
  for (const GoalCheck& check : CheckGoals(summary)) {
    text += fmt::format("| {} | {} | {} |\n", check.Goal, check.Measured, check.Held ? "yes" : "no");
  }
  text += "\nTime to clear: game time from the run's start to its first clear of the map, median over the seeds that cleared it.\n"
          "First-attempt clear rate: of the seeds that entered the map, the share whose first visit cleared it.\n"
          "Money and level on entry: medians over all attempts; on first entry: over each seed's first visit.\n\n## Seeds\n\n";
  SeedTable(summary, text);
  return text;
}

std::string BalanceWriter::Json(const BalanceSummary& summary, const RunDescription& run) {
  nlohmann::ordered_json seeds = nlohmann::ordered_json::array();
  for (const SeedFigures& seed : summary.Seeds) {
    nlohmann::ordered_json depth = nlohmann::ordered_json::array();
    for (const DepthStep& step : seed.Depth) depth.push_back({{"seconds", step.Seconds}, {"deepestWarMap", step.DeepestWarMap}});
    // TownComparison reads seed, clearedWar010, secondsToWar010, error and depth back by these
    // names when a report is compared, so renaming one makes earlier reports unreadable to it.
    seeds.push_back({{"seed", seed.Seed}, {"deepestWarMap", seed.DeepestWarMap}, {"clearedWar010", seed.ClearedWar010},
                     {"secondsToWar010", OrNull(seed.SecondsToWar010)}, {"gameSeconds", seed.GameSeconds},
                     {"attempts", seed.Attempts}, {"clears", seed.Clears}, {"deaths", seed.Deaths}, {"depth", depth},
                     {"error", seed.Error}});
  }
  nlohmann::ordered_json maps = nlohmann::ordered_json::array();
  for (const MapFigures& map : summary.Maps) {
    // The comparison reads map and deaths back from here. The run counts go out under "seeds"
    // names, as each seed is one run.
    maps.push_back({{"map", map.Map}, {"attempts", map.Attempts}, {"clears", map.Clears}, {"clearRate", map.ClearRate},
                    {"firstAttemptClearRate", map.FirstAttemptClearRate}, {"seedsEntering", map.RunsEntering},
                    {"seedsClearing", map.RunsClearing}, {"deaths", map.Deaths},
                    {"medianSecondsToClear", OrNull(map.MedianSecondsToClear)},
                    {"medianMoneyOnEntry", OrNull(map.MedianMoneyOnEntry)},
                    {"medianLevelOnEntry", OrNull(map.MedianLevelOnEntry)},
                    {"medianMoneyOnFirstEntry", OrNull(map.MedianMoneyOnFirstEntry)},
                    {"medianLevelOnFirstEntry", OrNull(map.MedianLevelOnFirstEntry)}});
  }
  nlohmann::ordered_json goals = nlohmann::ordered_json::array();
  for (const GoalCheck& check : CheckGoals(summary)) {
    goals.push_back({{"goal", check.Goal}, {"measured", check.Measured}, {"held", check.Held}});
  }
  // ordered_json keeps the keys in the order written here, where plain json would sort them; the
  // indent of 2 and the closing newline keep the file readable as text.
  return nlohmann::ordered_json{{"seedRange", run.Seeds}, {"frames", run.Frames},
                                {"seedsClearingWar010", summary.SeedsClearingWar010}, {"failedRuns", summary.FailedRuns},
                                {"seeds", seeds}, {"maps", maps}, {"goals", goals}}
             .dump(2) + "\n";
}

std::string BalanceWriter::Svg(const BalanceSummary& summary, const RunDescription& run) {
  // The axis spans the planned length at 60 frames a second, or the longest run if one went on for
  // longer, so no line's end is cut off. With 216000 frames and no longer run it is 3600 seconds.
  double seconds = static_cast<double>(run.Frames) / 60.0;
  for (const SeedFigures& seed : summary.Seeds) seconds = std::max(seconds, seed.GameSeconds);
  // Zero frames and no played time would leave a span of 0, and the depth panel divides by it.
  seconds = std::max(seconds, 1.0);
  std::string svg = fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" font-family=\"sans-serif\">\n"
                                "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n", Width, Height);
  DepthPanel(summary, seconds, svg);
  ClearRatePanel(summary, svg);
  svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"12\">seeds {}, {} frames each; {} of {} seeds cleared war_010 (a dot: when)</text>\n",
                     LineLeft, Height - 20, run.Seeds, run.Frames, summary.SeedsClearingWar010, summary.Seeds.size());
  return svg + "</svg>\n";
}

}  // namespace tools::balance
