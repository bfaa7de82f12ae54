// An hour of game time played by the program itself (--autoplay, headless): the shipped campaign
// is won with what the town sells, and play stays free of heap allocations over the whole hour.
//
// Release builds only: the run takes some 10 s of CPU there, but minutes in a Debug or sanitized
// build, whose allocation counter also sees operator new only.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool FullSpeedBuild = true;
#else
constexpr bool FullSpeedBuild = false;
#endif

// One hour at 60 frames per second.
constexpr int HourOfFrames = 216'000;
const nlohmann::json* BattleMap(const nlohmann::json& play, const std::string& key) {
  for (const nlohmann::json& map : play.at("battleMaps")) {
    if (map.at("map") == key) return &map;
  }
  return nullptr;
}

TEST(HourOfAutoplay, SeedSevenClearsTheLastBattleMapWithoutAllocatingInSteadyPlay) {
  if (!FullSpeedBuild) GTEST_SKIP() << "an hour of autoplay runs in Release builds only";
  testing_support::TempDir saves;
  const auto run = testing_support::RunGameProgram("--autoplay --headless --seed 7 --frames " + std::to_string(HourOfFrames) +
                                                   " --save-dir '" + saves.Path().string() + "'");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const nlohmann::json report = nlohmann::json::parse(engine::resources::FileIO::ReadAllText(saves / "autoplay-report.json"));
  const nlohmann::json& play = report.at("play");
  const nlohmann::json& measured = report.at("measured");

  EXPECT_EQ(play.at("frames"), HourOfFrames);
  EXPECT_EQ(play.at("deepestWarMap"), 10) << play.dump(2);
  const nlohmann::json* last = BattleMap(play, "war_010");
  ASSERT_NE(last, nullptr) << "war_010 was never entered: " << play.at("battleMaps").dump(2);
  EXPECT_GE(last->at("cleared").get<int>(), 1) << last->dump();
  // The town was used on the way: the figures are those of a run that buys and heals.
  EXPECT_GT(play.at("propsBought").get<int>(), 0);
  EXPECT_GT(play.at("heals").get<int>(), 0);

  // Most of the hour is fighting and walking, so the figure below speaks for the whole run.
  EXPECT_GT(measured.at("steadyFrames").get<int>(), HourOfFrames / 2) << measured.dump(2);
  // Not one: every pool, list and buffer of play is sized before it, at a map change.
  EXPECT_EQ(measured.at("allocationsPerSteadyFrame").get<double>(), 0.0) << measured.dump(2);
}

}  // namespace
