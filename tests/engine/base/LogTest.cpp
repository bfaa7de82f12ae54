/*
 * Checks the engine's log from two sides: what a LogCapture listener receives, and what ends up in
 * files inside a temporary folder. The parameterised test pairs a threshold with a line level and
 * counts both formatting and delivery, while the later tests fill a real file, close it and read
 * it back. The log is used through static calls, so level, console switch and open file are shared
 * by the tests, and each test that changes one has it put back. Closing comes before reading,
 * since the repeat counts are expected only once the log has closed.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// An argument that counts how often it is formatted, to show whether a silenced line was
// formatted anyway.
struct CountedArgument {
  // Shared by every CountedArgument, so a test has to zero it before writing the line it wants to
  // measure.
  static inline int Formatted = 0;
};

}  // namespace

template <>
struct fmt::formatter<CountedArgument> : fmt::formatter<int> {
  // Parsing of "{}" comes from the inherited formatter<int>. The fixed 7 makes the finished text
  // predictable: "value {}" becomes "value 7", which the level test looks for.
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
  // The level outlives the test that set it. Without this reset, the last case would leave it at
  // Off and the file tests below, which count Info lines, would find none.
  void TearDown() override { engine::Log::SetLevel(engine::LogLevel::Info); }
};

// Picks the logging call by level, because each level has its own function. Off is only a
// threshold and has no call, so it writes nothing.
void WriteAt(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info: engine::Log::Info("value {}", CountedArgument{}); break;
    case engine::LogLevel::Warning: engine::Log::Warning("value {}", CountedArgument{}); break;
    case engine::LogLevel::Error: engine::Log::Error("value {}", CountedArgument{}); break;
    case engine::LogLevel::Off: break;
  }
}

// Formatting and delivery are checked separately, since a line could be dropped and still cost its
// formatting. With threshold Warning and line Info both counts must be 0; with threshold Warning
// and line Warning both must be 1.
TEST_P(LogLevelTest, ALineBelowTheLevelIsNeitherFormattedNorWritten) {
  const LevelCase& level = GetParam();
  testing_support::LogCapture capture;
  engine::Log::SetConsoleEnabled(false);
  engine::Log::SetLevel(level.Threshold);
  CountedArgument::Formatted = 0;

  WriteAt(level.Line);

  // TearDown restores only the level, so the console has to be switched back on here.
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

// Binary mode keeps line endings untranslated, so text.size() equals the bytes on disk that the
// size limit is about.
std::string TextOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A long run must not fill the disk: the log keeps a few files of a bounded size, the newest
// holding the latest lines whole, and every file ends on a whole line.
TEST(Log, TheLogFileIsRotatedIntoAFewFilesOfBoundedSizeKeepingTheNewestWhole) {
  testing_support::TempDir folder;
  constexpr std::size_t MaxBytes = 4096;
  constexpr std::size_t KeptFiles = 2;
  engine::Log::SetConsoleEnabled(false);
  engine::Log::OpenFile(folder / "morrowhilldon.log", MaxBytes, KeptFiles);
  // The messages and their newlines alone come to 22,890 bytes, more than the 12,288 that three
  // files of 4096 can hold. Old lines therefore have to be dropped, not merely moved to another
  // file.
  for (int line = 0; line < 1000; ++line) engine::Log::Info("line {} of a long run", line);
  engine::Log::CloseFile();
  engine::Log::SetConsoleEnabled(true);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    ++files;
    const std::string text = TextOf(entry.path());
    EXPECT_LE(text.size(), MaxBytes) << entry.path();
    // This one is an ASSERT because back() and front() below are undefined on an empty string.
    ASSERT_FALSE(text.empty()) << entry.path();
    EXPECT_EQ(text.back(), '\n') << entry.path() << " ends in the middle of a line";
    EXPECT_EQ(text.front(), '[') << entry.path() << " begins in the middle of a line";
  }
  EXPECT_EQ(files, KeptFiles + 1) << "the current file and the kept ones";
  EXPECT_TRUE(std::filesystem::exists(folder / "morrowhilldon.1.log"));
  EXPECT_FALSE(std::filesystem::exists(folder / "morrowhilldon.3.log"));
  EXPECT_NE(TextOf(folder / "morrowhilldon.log").find("line 999 of a long run\n"), std::string::npos);
}

// A hook that fails every frame writes its error once, then how often it came again, however
// the failures of two hooks interleave; ordinary info lines are all kept.
TEST(Log, AWarningOrErrorRepeatedEveryFrameIsWrittenOnceThenCounted) {
  testing_support::TempDir folder;
  engine::Log::SetConsoleEnabled(false);
  engine::Log::OpenFile(folder / "morrowhilldon.log");
  testing_support::LogCapture capture;
  for (int frame = 0; frame < 240; ++frame) {
    engine::Log::Error("Update of Fighter 'Bandit' failed: no Animator");
    engine::Log::Warning("state bar: no hero");
    engine::Log::Info("frame tick");
  }
  // One different error after the 240 repeated ones gives the 241 that the listener must see,
  // although the file holds the repeated line once.
  engine::Log::Error("something else");
  engine::Log::CloseFile();
  engine::Log::SetConsoleEnabled(true);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 241u) << "listeners see every line";
  std::istringstream lines(TextOf(folder / "morrowhilldon.log"));
  int errors = 0, warnings = 0, ticks = 0, counts = 0;
  for (std::string line; std::getline(lines, line);) {
    // Tested first, so that a count line which also quotes its message is not taken for another
    // copy of the error or warning. Of 240 writes one is written out and 239 are counted.
    if (line.find("repeated 239 more times") != std::string::npos) ++counts;
    else if (line.find("no Animator") != std::string::npos) ++errors;
    else if (line.find("no hero") != std::string::npos) ++warnings;
    else if (line.find("frame tick") != std::string::npos) ++ticks;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(counts, 2) << "each repeated line is counted once the log closes";
  EXPECT_EQ(ticks, 240);
}

// The log path is a symbolic link to another file before the log opens. The target must keep its
// exact text, and the capture, started before OpenFile, must hold a warning that says so.
TEST(Log, ALinkPlantedWhereTheLogBelongsIsNotFollowed) {
  testing_support::TempDir folder;
  std::ofstream(folder / "victim.txt") << "victim";
  std::filesystem::create_symlink(folder / "victim.txt", folder / "morrowhilldon.log");
  testing_support::LogCapture capture;
  engine::Log::SetConsoleEnabled(false);
  engine::Log::OpenFile(folder / "morrowhilldon.log");
  engine::Log::Info("a line for the log");
  engine::Log::CloseFile();
  engine::Log::SetConsoleEnabled(true);
  EXPECT_EQ(TextOf(folder / "victim.txt"), "victim");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "is a link"));
}

}  // namespace
