/*
 * Checks the integer draws that the game's rolls rest on: their range, their spread and their
 * dependence on the seed. Seed and clock are set through static calls, so each test seeds before
 * drawing, and the fixture puts the clock back afterwards.
 */
#include "game/roles/MyRandomTool.h"

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

namespace {

class MyRandomToolTest : public ::testing::Test {
 protected:
  // A fixed clock would otherwise stay in force for later tests in the same process.
  ~MyRandomToolTest() override { engine::Clock::UseSystemClock(); }

  static std::vector<int> Draws(int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(game::MyRandomTool::GetRandomNum(0, 1000000));
    return draws;
  }
};

TEST_F(MyRandomToolTest, StaysInTheHalfOpenRangeAndReachesEveryValue) {
  engine::Random::Seed(11);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int draw = game::MyRandomTool::GetRandomNum(0, 100);
    ASSERT_GE(draw, 0);
    ASSERT_LT(draw, 100);
    seen.insert(draw);
  }
  // With 5000 draws over 100 values each value is expected about 50 times, so a missing one points
  // to a range error.
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(MyRandomToolTest, CallsWithinOneClockTickStillDrawDifferentNumbers) {
  engine::Clock::SetFixedTicks(638'123'456'789'000'001);
  engine::Random::Seed(5);
  const std::vector<int> draws = Draws(20);
  // Leaves room for a few chance repeats among the 20 draws.
  EXPECT_GT(std::set<int>(draws.begin(), draws.end()).size(), 15u) << "a frozen clock must not freeze the rolls";
}

TEST_F(MyRandomToolTest, TheSameSeedRepeatsTheRollsWhateverTheClockSays) {
  engine::Random::Seed(3);
  engine::Clock::SetFixedTicks(638'000'000'000'000'050);
  const std::vector<int> first = Draws(50);
  engine::Random::Seed(3);
  engine::Clock::SetFixedTicks(638'999'000'000'000'777);
  EXPECT_EQ(Draws(50), first);
  engine::Random::Seed(4);
  EXPECT_NE(Draws(50), first) << "another seed, another run";
}

}  // namespace
