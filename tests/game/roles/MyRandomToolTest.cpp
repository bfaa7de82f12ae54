/*
 * Pins the random tool as a function of the clock tick and the bounds, which lets other tests
 * repeat a draw by fixing the clock.
 */
#include "game/roles/MyRandomTool.h"

#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"

namespace {

class MyRandomToolTest : public ::testing::Test {
 protected:
  // The fixed tick is set through a static call and would carry over into later tests.
  ~MyRandomToolTest() override { engine::Clock::UseSystemClock(); }
};

TEST_F(MyRandomToolTest, StaysBelowTheUpperBoundOverManyTicks) {
  std::set<int> seen;
  for (std::int64_t tick = 0; tick < 5000; ++tick) {
    engine::Clock::SetFixedTicks(638'000'000'000'000'000 + tick * 7919);
    const int draw = game::MyRandomTool::GetRandomNum(0, 100);
    ASSERT_GE(draw, 0);
    ASSERT_LT(draw, 100);
    seen.insert(draw);
  }
  // The upper bound is exclusive, and 5000 ticks reach each of the 100 values from 0 to 99.
  EXPECT_EQ(seen.size(), 100u);
}

TEST_F(MyRandomToolTest, TwoCallsInOneTickDrawTheSameNumber) {
  engine::Clock::SetFixedTicks(638'123'456'789'000'001);
  const int first = game::MyRandomTool::GetRandomNum(0, 1000000);
  EXPECT_EQ(game::MyRandomTool::GetRandomNum(0, 1000000), first);
  engine::Clock::SetFixedTicks(638'123'456'789'000'002);
  EXPECT_NE(game::MyRandomTool::GetRandomNum(0, 1000000), first);
}

// The tick counts modulo 99999999, so two ticks exactly that far apart give the same number.
TEST_F(MyRandomToolTest, TicksThatDifferByTheModulusDrawAlike) {
  engine::Clock::SetFixedTicks(638'000'000'000'000'050);
  const int first = game::MyRandomTool::GetRandomNum(0, 1000000);
  engine::Clock::SetFixedTicks(638'000'000'000'000'050 + 99999999);
  EXPECT_EQ(game::MyRandomTool::GetRandomNum(0, 1000000), first);
}

}  // namespace
