#include <ostream>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

namespace {

// An argument that counts how often it is formatted, to show whether a silenced line was
// formatted anyway.
struct CountedArgument {
  static inline int Formatted = 0;
};

}  // namespace

template <>
struct fmt::formatter<CountedArgument> : fmt::formatter<int> {
  auto format(const CountedArgument&, fmt::format_context& context) const {
    ++CountedArgument::Formatted;
    return fmt::formatter<int>::format(7, context);
  }
};

namespace {

struct LevelCase {
  engine::LogLevel Threshold;
  engine::LogLevel Line;
  bool Written;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << "threshold " << static_cast<int>(c.Threshold) << ", line " << static_cast<int>(c.Line); }

class LogLevelTest : public testing::TestWithParam<LevelCase> {
 protected:
  void TearDown() override { engine::Log::SetLevel(engine::LogLevel::Info); }
};

void WriteAt(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info: engine::Log::Info("value {}", CountedArgument{}); break;
    case engine::LogLevel::Warning: engine::Log::Warning("value {}", CountedArgument{}); break;
    case engine::LogLevel::Error: engine::Log::Error("value {}", CountedArgument{}); break;
    case engine::LogLevel::Off: break;
  }
}

TEST_P(LogLevelTest, ALineBelowTheLevelIsNeitherFormattedNorWritten) {
  const LevelCase& level = GetParam();
  testing_support::LogCapture capture;
  engine::Log::SetConsoleEnabled(false);
  engine::Log::SetLevel(level.Threshold);
  CountedArgument::Formatted = 0;

  WriteAt(level.Line);

  engine::Log::SetConsoleEnabled(true);
  EXPECT_EQ(CountedArgument::Formatted, level.Written ? 1 : 0);
  EXPECT_EQ(capture.Count(level.Line), level.Written ? 1u : 0u);
  if (level.Written) {
    EXPECT_TRUE(capture.Contains(level.Line, "value 7"));
  }
}

using engine::LogLevel;
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         testing::Values(LevelCase{LogLevel::Info, LogLevel::Info, true},
                                         LevelCase{LogLevel::Warning, LogLevel::Info, false},
                                         LevelCase{LogLevel::Warning, LogLevel::Warning, true},
                                         LevelCase{LogLevel::Error, LogLevel::Warning, false},
                                         LevelCase{LogLevel::Error, LogLevel::Error, true},
                                         LevelCase{LogLevel::Off, LogLevel::Error, false}));

}  // namespace
