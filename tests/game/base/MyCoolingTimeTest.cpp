/*
 * Feeds sequences of deltas and resets to a timer and compares its answer to each delta. A case
 * builds a new timer from its own interval, so time adds up across the steps of one sequence and
 * not between cases.
 */
#include "game/base/MyCoolingTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// One step fed to the timer: either a delta and the answer it must give, or a Reset.
struct Step {
  bool IsReset;
  float Delta;
  bool Expected;
};
Step Add(float delta, bool expected) { return {false, delta, expected}; }
Step Reset() { return {true, 0.0f, false}; }

struct CoolingCase {
  std::string Name;
  float Interval;
  std::vector<Step> Steps;
};

class MyCoolingTimeTest : public testing::TestWithParam<CoolingCase> {};

TEST_P(MyCoolingTimeTest, AnswersEachDeltaAsTheSequenceRequires) {
  const CoolingCase& sequence = GetParam();
  MyCoolingTime timer(sequence.Interval);
  for (std::size_t i = 0; i < sequence.Steps.size(); ++i) {
    const Step& step = sequence.Steps[i];
    if (step.IsReset) {
      timer.Reset();
      continue;
    }
    EXPECT_EQ(timer.AddDeltaTime(step.Delta), step.Expected) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MyCoolingTimeTest,
    testing::Values(
        CoolingCase{"ZeroIntervalElapsesOnTheFirstZeroDelta", 0.0f, {Add(0.0f, true)}},
        CoolingCase{"StaysElapsedUntilReset", 1.0f, {Add(0.4f, false), Add(0.4f, false), Add(0.4f, true), Add(0.0f, true)}},
        CoolingCase{"ReachingTheIntervalExactlyCounts", 1.0f, {Add(0.5f, false), Add(0.5f, true)}},
        CoolingCase{"ResetDropsTheExcess", 1.0f, {Add(1.5f, true), Reset(), Add(0.6f, false), Add(0.4f, true)}},
        CoolingCase{"ResetBeforeElapsingStartsOver", 1.0f, {Add(0.9f, false), Reset(), Add(0.9f, false), Add(0.1f, true)}}),
    [](const testing::TestParamInfo<CoolingCase>& tested) { return tested.param.Name; });

}  // namespace
}  // namespace game
