/*
 * Checks the report of an automatic run: its figures as JSON and as text, the rate worked out from
 * them, and the file it leaves in a folder, including a second write and a failed one.
 */
#include "app/autoplay/AutoplayReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/FileIO.h"
#include "tests/support/TempDir.h"

namespace app {
namespace {

// The 50 allocations over 200 steady frames make a rate of 0.25, which a double holds exactly.
AutoplayReport SomeRun() {
  AutoplayReport report;
  report.Seed = 7;
  report.Frames = 4000;
  report.MapsEntered = 3;
  report.MapsCleared = 1;
  report.Kills = 4;
  report.MoneyEarned = 120;
  report.MoneySpent = 30;
  report.Saves = 1;
  report.LastMap = "war_002";
  report.SlowestFrameMilliseconds = 3.5;
  report.SteadyFrames = 200;
  report.SteadyAllocations = 50;
  return report;
}

TEST(AutoplayReportTest, TheJsonKeepsThePlayApartFromWhatWasMeasured) {
  const nlohmann::json json = nlohmann::json::parse(SomeRun().ToJson());
  EXPECT_EQ(json.at("play").at("seed"), 7);
  EXPECT_EQ(json.at("play").at("mapsCleared"), 1);
  EXPECT_EQ(json.at("play").at("moneySpent"), 30);
  EXPECT_EQ(json.at("play").at("lastMap"), "war_002");
  EXPECT_FALSE(json.at("play").contains("slowestFrameMilliseconds")) << "timing differs between runs of one seed";
  EXPECT_DOUBLE_EQ(json.at("measured").at("allocationsPerSteadyFrame").get<double>(), 0.25);
}

// Ten allocations over zero frames would divide by zero; both the number and the printed text must
// give 0 instead.
TEST(AutoplayReportTest, NoSteadyFramesMeansNoAllocationRateRatherThanADivisionByZero) {
  AutoplayReport report;
  report.SteadyAllocations = 10;
  EXPECT_EQ(report.AllocationsPerSteadyFrame(), 0.0);
  EXPECT_NE(report.ToText().find("0.00 heap allocations per steady frame"), std::string::npos) << report.ToText();
}

TEST(AutoplayReportTest, WritingReplacesTheReportInTheDataFolder) {
  testing_support::TempDir folder;
  AutoplayReport report = SomeRun();
  report.WriteTo(folder.Path());
  // Only the kills differ between the two writes, so reading 9 shows that the second took the
  // first one's place. Text appended to the old file would not parse as one JSON document.
  report.Kills = 9;
  report.WriteTo(folder.Path());
  const auto json = nlohmann::json::parse(engine::resources::FileIO::ReadAllText(folder / AutoplayReport::FileName));
  EXPECT_EQ(json.at("play").at("kills"), 9);
}

TEST(AutoplayReportTest, AFolderThatCannotBeWrittenIsAnErrorNamingIt) {
  AutoplayReport report;
  try {
    // Folders cannot be created under /proc even by root, so the write fails whichever user runs
    // the test.
    report.WriteTo("/proc/no-such-folder");
    FAIL() << "writing into a folder that cannot exist succeeded";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-folder"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace app
