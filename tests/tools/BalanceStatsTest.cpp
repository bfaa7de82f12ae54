// The balance figures from small made-up runs, and the reports written from them.

#include "tools/balance/BalanceStats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/balance/BalanceRun.h"
#include "tools/balance/BalanceWriter.h"

namespace tools::balance {
namespace {

// A visit that ends in a clear, with no deaths. Both times are seconds since the start of the run,
// so `cleared` is not the length of the visit. Money and level come last with defaults, so that
// only the tests about them need to give them.
BattleVisit Won(const char* map, double entered, double cleared, long long money = 0, int level = 1) {
  return {map, entered, money, level, true, cleared, 0};
}
// A visit that never cleared its map: the clear time is a filler 0.0 beside the false flag, and
// one death is assumed unless the case says otherwise.
BattleVisit Lost(const char* map, double entered, int deaths = 1, long long money = 0, int level = 1) {
  return {map, entered, money, level, false, 0.0, deaths};
}

// Returns a reference into `summary`, so the summary must outlive it; the tests keep theirs in a
// local variable. A map without figures throws, which fails the test with the map's name instead
// of comparing against something made up.
const MapFigures& MapNamed(const BalanceSummary& summary, const std::string& map) {
  for (const MapFigures& figures : summary.Maps) {
    if (figures.Map == map) return figures;
  }
  throw std::out_of_range(map);
}

// One row of the table below: the runs to add up, the map to look at and its expected figures. The
// rate is a fraction from 0 to 1, and the median is empty when no run cleared the map.
struct MapCase {
  const char* Name;
  std::vector<SeedRun> Runs;
  const char* Map;
  int Attempts, Clears, Deaths;
  double FirstAttemptClearRate;
  std::optional<double> MedianSecondsToClear;
};

class BalanceMapFigures : public testing::TestWithParam<MapCase> {};

TEST_P(BalanceMapFigures, AddUpOverTheSeeds) {
  const MapCase& given = GetParam();
  const BalanceSummary summary = Summarise(given.Runs);
  const MapFigures& map = MapNamed(summary, given.Map);
  EXPECT_EQ(map.Attempts, given.Attempts);
  EXPECT_EQ(map.Clears, given.Clears);
  EXPECT_EQ(map.Deaths, given.Deaths);
  // Rates such as 2/3 have no exact binary form, so this comparison allows for rounding in the
  // last digits.
  EXPECT_DOUBLE_EQ(map.FirstAttemptClearRate, given.FirstAttemptClearRate);
  EXPECT_EQ(map.MedianSecondsToClear, given.MedianSecondsToClear);
}

// The last argument turns each case's Name into the test's suffix, so names must be unique and
// hold only characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceMapFigures,
    testing::Values(
        MapCase{"OneSeedClearingAtOnce", {SeedRun::Of(1, 600, {Won("war_001", 10, 70)})}, "war_001", 1, 1, 0, 1.0, 70.0},
        // A retry that wins is a clear but not a first-attempt clear; its time is the run's time to that clear.
        MapCase{"ALossThenAWin", {SeedRun::Of(1, 600, {Lost("war_001", 10, 2), Won("war_001", 200, 260)})}, "war_001", 2, 1, 2, 0.0, 260.0},
        // Over three seeds: two of three clear at once; the median time is over the two that cleared.
        MapCase{"ThreeSeeds",
                {SeedRun::Of(1, 600, {Won("war_002", 0, 100)}), SeedRun::Of(2, 600, {Won("war_002", 0, 300)}), SeedRun::Of(3, 600, {Lost("war_002", 0)})},
                "war_002", 3, 2, 1, 2.0 / 3.0, 200.0},
        // A second clear of the same map in one run counts as a clear, not again as a time to clear.
        MapCase{"ClearedTwice", {SeedRun::Of(1, 900, {Won("war_003", 0, 50), Won("war_003", 400, 450)})}, "war_003", 2, 2, 0, 1.0, 50.0},
        // A run that never cleared the map gives no median.
        MapCase{"NeverCleared", {SeedRun::Of(1, 600, {Lost("war_004", 5), Lost("war_004", 50)})}, "war_004", 2, 0, 2, 0.0, std::nullopt},
        // A failed run counts for no map.
        MapCase{"AFailedRunIsLeftOut",
                {SeedRun::Of(1, 600, {Won("war_001", 0, 60)}), SeedRun::Of(2, 600, {Lost("war_001", 0)}, "the game exited with 1")}, "war_001", 1, 1, 0,
                1.0, 60.0}),
    [](const testing::TestParamInfo<MapCase>& given) { return std::string(given.param.Name); });

TEST(BalanceStats, MediansOfOddEvenAndNoValues) {
  EXPECT_EQ(Median({3, 1, 2}), 2.0);
  // The input is unsorted on purpose. In order it is 1, 2, 3, 4, and the two middle values give (2
  // + 3) / 2 = 2.5.
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
  EXPECT_EQ(Median({}), std::nullopt);
}

TEST(BalanceStats, MoneyAndLevelOnEntryAreMediansOverAllAttemptsAndOverFirstVisits) {
  const auto summary = Summarise({SeedRun::Of(1, 600, {Lost("war_001", 0, 1, 100, 2), Won("war_001", 60, 90, 300, 4)}),
                                  SeedRun::Of(2, 600, {Won("war_001", 0, 30, 200, 3)})});
  // Over all three attempts the money is 100, 300 and 200 with median 200, and the levels are 2, 4
  // and 3 with median 3.
  EXPECT_EQ(MapNamed(summary, "war_001").MedianMoneyOnEntry, 200.0);
  EXPECT_EQ(MapNamed(summary, "war_001").MedianLevelOnEntry, 3.0);
  // Only each seed's first visit counts here: money 100 and 200 give 150, levels 2 and 3 give 2.5.
  // Seed 1's later visit with 300 is left out.
  EXPECT_EQ(MapNamed(summary, "war_001").MedianMoneyOnFirstEntry, 150.0);
  EXPECT_EQ(MapNamed(summary, "war_001").MedianLevelOnFirstEntry, 2.5);
}

TEST(BalanceStats, EachSeedKeepsItsDeepestMapItsLineAndWhenWar010Fell) {
  const auto summary = Summarise({SeedRun::Of(7, 3600, {Won("war_001", 10, 40), Lost("war_002", 50), Won("war_002", 100, 130),
                                             Won("war_010", 900, 1500)}),
                                  SeedRun::Of(8, 3600, {Won("war_001", 10, 40)})});
  ASSERT_EQ(summary.Seeds.size(), 2u);
  const SeedFigures& deep = summary.Seeds[0];
  EXPECT_EQ(deep.Seed, 7u);
  EXPECT_EQ(deep.DeepestWarMap, 10);
  EXPECT_TRUE(deep.ClearedWar010);
  // Time is taken from the start of the run to the clear at 1500, not from the entry at 900.
  EXPECT_EQ(deep.SecondsToWar010, 1500.0);
  ASSERT_EQ(deep.Depth.size(), 4u);  // the start, then each deeper map once
  // Entering a map is what counts as depth: war_002 was reached at 50 and lost there. The winning
  // visit at 100 goes no deeper and adds no step.
  EXPECT_EQ(deep.Depth[2].Seconds, 50.0);
  EXPECT_EQ(deep.Depth[3].DeepestWarMap, 10);
  EXPECT_FALSE(summary.Seeds[1].ClearedWar010);
  EXPECT_EQ(summary.Seeds[1].SecondsToWar010, std::nullopt);
  EXPECT_EQ(summary.SeedsClearingWar010, 1);
}

// Ten maps, each cleared later than the one before; `lastFirstAttempt`: whether each seed's first
// visit to war_010 wins.
std::vector<SeedRun> Campaign(int seeds, int seedsClearingLast, bool lastFirstAttempt) {
  std::vector<SeedRun> runs;
  for (int seed = 1; seed <= seeds; ++seed) {
    std::vector<BattleVisit> visits;
    for (int number = 1; number <= 9; ++number) {
      // The two zeros fit one-digit numbers only, so the loop stops at 9 and war_010 is added
      // separately below.
      const std::string map = "war_00" + std::to_string(number);
      // The seed number shifts each clear by a second: seed 3 enters war_002 at 200 and clears it
      // at 253.
      visits.push_back(Won(map.c_str(), 100.0 * number, 100.0 * number + 50 + seed));
    }
    const bool clears = seed <= seedsClearingLast;
    // A seed that never clears war_010 gets just the loss, whatever the flag says. A clearing seed
    // gets a loss and then a win, or only the win when `lastFirstAttempt` is set.
    if (!lastFirstAttempt || !clears) visits.push_back(Lost("war_010", 1000));
    if (clears) visits.push_back(Won("war_010", 1100, 1200));
    runs.push_back(SeedRun::Of(static_cast<std::uint32_t>(seed), 3600, visits));
  }
  return runs;
}

// Finds a goal by the start of its text, so the rest of the wording may change freely. The first
// match decides, and a start that matches no goal throws, so a renamed goal cannot pass for a
// missed one.
bool Held(const std::vector<GoalCheck>& checks, const std::string& start) {
  for (const GoalCheck& check : checks) {
    if (check.Goal.rfind(start, 0) == 0) return check.Held;
  }
  throw std::out_of_range(start);
}

TEST(BalanceGoals, AreHeldOrMissedEachOnItsOwnFigure) {
  // 16 of 20 clear war_010, 8 of them at the first attempt (40%).
  auto runs = Campaign(20, 16, false);
  // Campaign builds the same visits for the same seed, so swapping in these eight runs changes
  // nothing but their war_010 visits.
  for (int seed = 0; seed < 8; ++seed) runs[seed] = Campaign(20, 16, true)[seed];
  const auto held = CheckGoals(Summarise(runs));
  // 16 of 20 is exactly 80%, so this also checks that the limit itself counts as held.
  EXPECT_TRUE(Held(held, "at least 80%"));
  EXPECT_TRUE(Held(held, "the median time"));
  EXPECT_TRUE(Held(held, "first-attempt clear rate on war_001"));
  EXPECT_TRUE(Held(held, "first-attempt clear rate on war_010")) << held[3].Measured;

  // Clearing 15 of 20 is 75%, under the first goal. The first-attempt rate on war_010 is 75% as
  // well and misses its goal from above, where 40% held.
  const auto missed = CheckGoals(Summarise(Campaign(20, 15, true)));  // 15 of 20; war_010 always at once
  EXPECT_FALSE(Held(missed, "at least 80%"));
  EXPECT_FALSE(Held(missed, "first-attempt clear rate on war_010")) << missed[3].Measured;
  // With no runs there is no median time, and a goal without a figure counts as missed.
  EXPECT_FALSE(Held(CheckGoals(Summarise({})), "the median time"));
}

// 0 stands for "not a battle map". Everything after `war_` must be a number, so an empty rest or a
// trailing letter gives 0 too.
TEST(BalanceStats, OnlyWarMapsWithANumberAreBattleMaps) {
  EXPECT_EQ(WarNumberOf("war_010"), 10);
  EXPECT_EQ(WarNumberOf("home"), 0);
  EXPECT_EQ(WarNumberOf("war_"), 0);
  EXPECT_EQ(WarNumberOf("war_01a"), 0);
}

TEST(BalanceWriter, TheJsonHoldsTheSeedsAndTheMapsUnderTheirNames) {
  const auto summary = Summarise({SeedRun::Of(3, 600, {Lost("war_001", 0), Won("war_001", 60, 120)})});
  const auto json = nlohmann::json::parse(BalanceWriter::Json(summary, {"3", 36000}));
  ASSERT_EQ(json.at("seeds").size(), 1u);
  EXPECT_EQ(json["seeds"][0]["seed"], 3);
  EXPECT_EQ(json["seeds"][0]["deepestWarMap"], 1);
  EXPECT_EQ(json["seeds"][0]["clearedWar010"], false);
  // A time that does not exist is written as null, which readers can tell from a clear at 0
  // seconds.
  EXPECT_TRUE(json["seeds"][0]["secondsToWar010"].is_null());
  ASSERT_EQ(json.at("maps").size(), 1u);
  EXPECT_EQ(json["maps"][0]["map"], "war_001");
  EXPECT_EQ(json["maps"][0]["attempts"], 2);
  EXPECT_EQ(json["maps"][0]["clears"], 1);
  // The first visit was lost, so the rate is 0 although the map was cleared on the second.
  EXPECT_EQ(json["maps"][0]["firstAttemptClearRate"], 0.0);
  EXPECT_EQ(json["maps"][0]["medianSecondsToClear"], 120.0);
}

TEST(BalanceWriter, TheMarkdownHasARowPerMapAndPerSeedAndThePictureALinePerSeed) {
  const auto summary = Summarise({SeedRun::Of(1, 600, {Won("war_001", 0, 60)}), SeedRun::Of(2, 600, {Won("war_001", 0, 60), Lost("war_002", 70)})});
  const std::string markdown = BalanceWriter::Markdown(summary, {"1-2", 36000});
  // Both seeds clear at once with no deaths, and the median of 60 s is printed as 1.0 min.
  EXPECT_NE(markdown.find("| war_001 | 2 | 2 | 100% | 100% (2 of 2) | 0 | 1.0 min |"), std::string::npos) << markdown;
  // Seed 2 lost on war_002 but still got that far, so it is its deepest map; a dash fills the
  // missing time to war_010.
  EXPECT_NE(markdown.find("| 2 | war_002 | no | - |"), std::string::npos) << markdown;
  const std::string svg = BalanceWriter::Svg(summary, {"1-2", 36000});
  EXPECT_NE(svg.find("<title>seed 1</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>seed 2</title>"), std::string::npos);
  EXPECT_NE(svg.find("war_002: 0 of 1 attempts"), std::string::npos);
}

TEST(BalanceRun, SeedListsAndRangesParseAndBadOnesAreRefusedByName) {
  EXPECT_EQ(BalanceRun::ParseSeeds("1-3"), (std::vector<std::uint32_t>{1, 2, 3}));
  // The order given is kept, not sorted: the range is expanded where it stands in the list.
  EXPECT_EQ(BalanceRun::ParseSeeds("5,2-3"), (std::vector<std::uint32_t>{5, 2, 3}));
  // In turn: nothing at all, a range running backwards, a letter, a range without an end, an empty
  // item and a leading minus.
  for (const char* bad : {"", "3-1", "a", "1-", "1,,2", "-4"}) {
    EXPECT_THROW(BalanceRun::ParseSeeds(bad), std::invalid_argument) << bad;
  }
}

TEST(BalanceRun, AReportThatDoesNotReadIsTheRunsErrorNotACrash) {
  // The report is valid JSON but has no battleVisits. The failure comes back in Error with the
  // seed still set, so one bad report need not stop the other seeds.
  const SeedRun broken = BalanceRun::ReadReport(4, "{\"play\": {\"gameSeconds\": 1}}");
  EXPECT_EQ(broken.Seed, 4u);
  EXPECT_NE(broken.Error.find("does not read"), std::string::npos);
  const SeedRun good = BalanceRun::ReadReport(
      4, R"({"play": {"gameSeconds": 60, "battleVisits": [{"map": "war_001", "enteredAtSeconds": 1, "moneyOnEntry": 50,
          "levelOnEntry": 2, "cleared": true, "clearedAtSeconds": 30, "deaths": 0}]}})");
  EXPECT_TRUE(good.Error.empty());
  ASSERT_EQ(good.Visits.size(), 1u);
  EXPECT_EQ(good.Visits[0].MoneyOnEntry, 50);
  EXPECT_EQ(good.Visits[0].ClearedAtSeconds, 30.0);
}

}  // namespace
}  // namespace tools::balance
