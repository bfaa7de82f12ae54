/*
 * Checks that a logged line goes to the engine log at the level of its type and then, with a
 * colour tag and a newline, to the screen sink. The fixture puts a recording function in the
 * static ScreenLog and captures the engine log next to it. The recorder notes how many engine
 * lines existed when it was called, which is how the order of the two writes can be tested.
 */
#include "game/base/MyLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace game {
namespace {

using testing::IsEmpty;
using LogType = MyLogger::LogType;

// The screen sink is a plain function; it records each line and how many engine log lines had
// been written by then, which shows the order of the two writes.
struct ScreenLine {
  std::string Text;
  std::size_t EngineLinesBefore;
};
// The sink is a plain function without state of its own, so it finds the current fixture's records
// through these pointers, valid between SetUp and TearDown.
std::vector<ScreenLine>* screenLines = nullptr;
testing_support::LogCapture* engineLog = nullptr;

void RecordScreenLine(std::string_view line) { screenLines->push_back({std::string(line), engineLog->Lines().size()}); }

class MyLoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    // ScreenLog is shared by the whole program, so its old value is kept and put back in TearDown,
    // even after a test has set it to null.
    _previousSink = MyLogger::ScreenLog;
    MyLogger::ScreenLog = &RecordScreenLine;
    screenLines = &screen;
    engineLog = &capture;
  }
  void TearDown() override {
    MyLogger::ScreenLog = _previousSink;
    screenLines = nullptr;
    engineLog = nullptr;
  }

  testing_support::LogCapture capture;
  std::vector<ScreenLine> screen;

 private:
  MyLogger::ScreenSink _previousSink = nullptr;
};

struct SeverityCase {
  std::string Name;
  LogType Type;
  engine::LogLevel Level;
  std::string Tag;
};

class MyLoggerSeverityTest : public MyLoggerTest, public testing::WithParamInterface<SeverityCase> {};

TEST_P(MyLoggerSeverityTest, WritesTheEngineLogAtItsSeverityThenTheTaggedLineOnScreen) {
  const SeverityCase& c = GetParam();
  // Braces in the text are not format fields.
  MyLogger::AddLog("hp {0} of {1}", c.Type);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].Level, c.Level);
  EXPECT_EQ(capture.Lines()[0].Text, "hp {0} of {1}");
  ASSERT_EQ(screen.size(), 1u);
  EXPECT_EQ(screen[0].Text, c.Tag + "hp {0} of {1}\n");
  // A count of 1 shows that the engine line was already there; 0 would mean the screen was written
  // first.
  EXPECT_EQ(screen[0].EngineLinesBefore, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Severities, MyLoggerSeverityTest,
    testing::Values(SeverityCase{"Debug", LogType::Debug, engine::LogLevel::Info, "<color=\"white\">"},
                    SeverityCase{"Warning", LogType::Warning, engine::LogLevel::Warning, "<color=\"yellow\">"},
                    SeverityCase{"Error", LogType::Error, engine::LogLevel::Error, "<color=\"red\">"}),
    [](const testing::TestParamInfo<SeverityCase>& tested) { return tested.param.Name; });

// Values just outside the three types are dropped by both outputs, and TaggedLine gives an empty
// string for them.
TEST_F(MyLoggerTest, ATypeOutsideTheThreeWritesNothingAnywhere) {
  for (const LogType unknown : {static_cast<LogType>(3), static_cast<LogType>(-1)}) {
    MyLogger::AddLog("lost", unknown);
    EXPECT_EQ(MyLogger::TaggedLine("lost", unknown), "");
  }
  EXPECT_THAT(capture.Lines(), IsEmpty());
  EXPECT_THAT(screen, IsEmpty());
}

// A null sink skips the screen write without losing the engine line.
TEST_F(MyLoggerTest, WithoutAScreenPanelLinesStillReachTheEngineLog) {
  MyLogger::ScreenLog = nullptr;
  MyLogger::AddLog("map loaded", LogType::Warning);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "map loaded"));
}

TEST_F(MyLoggerTest, SuccessiveLinesReachTheScreenInOrder) {
  MyLogger::AddLog("first", LogType::Debug);
  MyLogger::AddLog("second", LogType::Error);
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_EQ(screen[0].Text + screen[1].Text, "<color=\"white\">first\n<color=\"red\">second\n");
}

}  // namespace
}  // namespace game
