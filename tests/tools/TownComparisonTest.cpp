// The town's worth, from small made-up runs with and without shopping: the depth at fixed game
// times, the time to war_010, deaths per map, the goal, and the earlier report read back.

#include "tools/balance/TownComparison.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tools/balance/BalanceWriter.h"

namespace tools::balance {
namespace {

BattleVisit Won(const char* map, double entered, double cleared) { return {map, entered, 0, 1, true, cleared, 0}; }
BattleVisit Lost(const char* map, double entered) { return {map, entered, 0, 1, false, 0.0, 1}; }

// A run that clears war_001 to war_010 one after another, the first at `start` s, each `step` s
// after the one before; `deathOn` adds a lost visit before that map's clear.
SeedRun Chain(std::uint32_t seed, double start, double step, int deathOn = 0) {
  std::vector<BattleVisit> visits;
  double at = start;
  for (int number = 1; number <= 10; ++number) {
    const std::string map = fmt::format("war_{:03}", number);
    if (number == deathOn) {
      visits.push_back(Lost(map.c_str(), at));
      at += step;
    }
    visits.push_back(Won(map.c_str(), at, at + step / 2));
    at += step;
  }
  return SeedRun::Of(seed, 3600, std::move(visits));
}

TEST(TownComparison, ReadsTheDepthAtEachFixedTimeAndTheTimeToWar010) {
  // Seed 1: a map every 300 s from 0 (war_010 cleared at 2850 s); seed 2: every 200 s (1950 s);
  // seed 3 has failed and counts for nothing.
  const BalanceSummary summary =
      Summarise({Chain(1, 0, 300, 4), Chain(2, 0, 200), SeedRun::Of(3, 0, {}, "the game exited with 1")});
  const RunKindFigures figures = TownComparison::FiguresOf(summary);
  EXPECT_EQ(figures.Seeds, 2);
  EXPECT_EQ(figures.SeedsClearingWar010, 2);
  // By 15 min (900 s) seed 1 has entered war_004 (at 900 s, where it dies), seed 2 war_005
  // (at 800 s): a map counts as reached when it is entered.
  EXPECT_DOUBLE_EQ(figures.MedianDeepestAt[0], (4 + 5) / 2.0);
  EXPECT_DOUBLE_EQ(figures.MedianDeepestAt[3], 10);
  ASSERT_TRUE(figures.MedianSecondsToWar010);
  EXPECT_DOUBLE_EQ(*figures.MedianSecondsToWar010, (3150 + 1900) / 2.0);
  EXPECT_EQ(figures.Deaths, 1);
  EXPECT_EQ(figures.DeathsPerMap[3], 1);
}

struct GoalCase {
  const char* Name;
  std::vector<SeedRun> With, Without;
  bool Held;
};

class TownGoal : public testing::TestWithParam<GoalCase> {};

TEST_P(TownGoal, HoldsOnlyWhenTheTownMakesTheRunSoonerAndNoShallower) {
  const GoalCase& given = GetParam();
  const GoalCheck goal =
      TownComparison::Goal(TownComparison::FiguresOf(Summarise(given.With)), TownComparison::FiguresOf(Summarise(given.Without)));
  EXPECT_EQ(goal.Held, given.Held) << goal.Measured;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TownGoal,
    testing::Values(GoalCase{"SoonerAndDeeperHolds", {Chain(1, 0, 200)}, {Chain(1, 0, 300)}, true},
                    GoalCase{"LaterMisses", {Chain(1, 0, 300)}, {Chain(1, 0, 200)}, false},
                    GoalCase{"TheSameMisses", {Chain(1, 0, 200)}, {Chain(1, 0, 200)}, false},
                    // Sooner to war_010 but behind at 15 minutes.
                    GoalCase{"SoonerButShallowEarlyMisses", {Chain(1, 1000, 150)}, {Chain(1, 0, 300)}, false},
                    GoalCase{"WithoutTheTownNeverClearingIsBeaten", {Chain(1, 0, 300)}, {SeedRun::Of(1, 3600, {Lost("war_001", 10)})}, true},
                    GoalCase{"WithTheTownNeverClearingMisses", {SeedRun::Of(1, 3600, {Lost("war_001", 10)})}, {Chain(1, 0, 300)}, false}),
    [](const testing::TestParamInfo<GoalCase>& c) { return std::string(c.param.Name); });

TEST(TownComparison, AnEarlierReportReadsBackToTheSameFigures) {
  const BalanceSummary summary = Summarise({Chain(1, 0, 300, 4), Chain(2, 0, 200)});
  const RunKindFigures direct = TownComparison::FiguresOf(summary);
  const RunKindFigures read = TownComparison::FiguresOfReport(BalanceWriter::Json(summary, {"1-2", 216000}));
  EXPECT_EQ(read.Seeds, direct.Seeds);
  EXPECT_EQ(read.MedianDeepestAt, direct.MedianDeepestAt);
  EXPECT_EQ(read.MedianSecondsToWar010, direct.MedianSecondsToWar010);
  EXPECT_EQ(read.DeathsPerMap, direct.DeathsPerMap);
}

TEST(TownComparison, TextThatIsNotABalanceReportIsAClearError) {
  EXPECT_THROW(TownComparison::FiguresOfReport("{\"seeds\": []}"), std::runtime_error);
  EXPECT_THROW(TownComparison::FiguresOfReport("not json"), std::runtime_error);
}

TEST(TownComparison, TheSectionSetsBothKindsSideBySideWithTheGoal) {
  const RunKindFigures with = TownComparison::FiguresOf(Summarise({Chain(1, 0, 200)}));
  const RunKindFigures without = TownComparison::FiguresOf(Summarise({Chain(1, 0, 300, 4)}));
  const std::string text = TownComparison::Markdown(with, without);
  EXPECT_NE(text.find("| median time to war_010 | 31.7 min | 52.5 min |"), std::string::npos) << text;
  EXPECT_NE(text.find("| deaths on war_004 | 0 | 1 |"), std::string::npos) << text;
  EXPECT_NE(text.find("Goal: the town matters"), std::string::npos) << text;
  EXPECT_NE(text.find(": held ("), std::string::npos) << text;
  EXPECT_EQ(TownComparison::Json(with, without).at("goal").at("held"), true);
}

}  // namespace
}  // namespace tools::balance
