// A crash leaves a report in the data folder and nothing else: the program is made to crash
// in a child process through its hidden switch (MORROWHILLDON_DEBUG_CRASH), mid-game on the
// home map of a continued save, and the report, the save and the next start are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunGameProgram;

// Crashes the game on purpose and reads what is left in its data folder. The runs of a test share
// one TempDir, which carries the save, the reports and the notice from one start to the next.
// SaveAGame must run before CrashMidGame, because the crashing run continues that save. The
// parameterised test records the save's text and the file names between those two runs and
// compares them afterwards; the notice tests need no save and look at later starts or at the
// switch itself.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Ends in a space so that callers can append further options directly.
std::string HeadlessIn(const testing_support::TempDir& saves, int frames) {
  return "--headless --frames " + std::to_string(frames) + " --save-dir '" + saves.Path().string() + "' ";
}

// A new game saved (Q) at frame 60 on the home map.
void SaveAGame(const testing_support::TempDir& saves) {
  std::string recording = "{\"input\": \"morrowhilldon\", \"version\": 1}\n";
  for (int frame = 1; frame <= 70; ++frame) {
    // Frame 60 becomes {"frame": 60, "keys": ["Q"], "pressed": ["Q"]}, while frame 61 is just
    // {"frame": 61}, so the key is down for a single frame.
    recording += "{\"frame\": " + std::to_string(frame) + (frame == 60 ? ", \"keys\": [\"Q\"], \"pressed\": [\"Q\"]" : "") + "}\n";
  }
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the game opens it.
  std::ofstream(saves / "save.jsonl") << recording;
  const auto saving = RunGameProgram(HeadlessIn(saves, 70) + "--start new --replay '" + (saves / "save.jsonl").string() + "'");
  ASSERT_EQ(saving.ExitCode, 0) << saving.Output;
  ASSERT_TRUE(std::filesystem::exists(saves / "Save.json")) << saving.Output;
}

// Continues the save and crashes in frame 90, once the home map is up.
testing_support::ProgramResult CrashMidGame(const testing_support::TempDir& saves, const std::string& kind) {
  // The switch reads as kind@frame, for example segv@90. The limit of 300 frames lies well past
  // the crash, so a run that fails to crash still ends by itself.
  return RunGameProgram(HeadlessIn(saves, 300) + "--start continue", "MORROWHILLDON_DEBUG_CRASH=" + kind + "@90");
}

std::set<std::string> ReportsIn(const testing_support::TempDir& saves) {
  std::set<std::string> reports;
  // directory_iterator throws on a folder that does not exist, so a data folder without reports
  // has to return the empty set here.
  if (!std::filesystem::exists(saves / "crash-reports")) return reports;
  for (const auto& entry : std::filesystem::directory_iterator(saves / "crash-reports")) {
    if (entry.path().extension() == ".txt") reports.insert(entry.path().string());
  }
  return reports;
}

// Lists the top level only, by name, folders included. A changed file with the same name goes
// unnoticed, which is why the save's text is compared separately.
std::set<std::string> FilesIn(const testing_support::TempDir& saves) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(saves.Path())) names.insert(entry.path().filename().string());
  return names;
}

// Kind is the part before the @ in the switch and also names the test case; Cause is what must
// follow "cause: " in the report.
struct CrashCase {
  const char* Kind;
  const char* Cause;
};

// GoogleTest finds this through the namespace of CrashCase and prints the kind in its messages
// instead of the struct's raw bytes.
void PrintTo(const CrashCase& crash, std::ostream* os) { *os << crash.Kind; }

class CrashReport : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashReport, NamesTheVersionTheCauseTheBacktraceTheLogAndWhereTheGameWasAndLeavesTheSave) {
  const CrashCase& c = GetParam();
  testing_support::TempDir saves;
  SaveAGame(saves);
  const std::string save = engine::resources::FileIO::ReadAllText(saves / "Save.json");
  // Taken after SaveAGame, so the recording and the save are in both lists and do not count as a
  // difference.
  const auto filesBefore = FilesIn(saves);

  const auto crash = CrashMidGame(saves, c.Kind);
  EXPECT_NE(crash.ExitCode, 0) << crash.Output;
  ASSERT_TRUE(Has(crash.Output, "report written to ")) << crash.Output;
  const auto reports = ReportsIn(saves);
  // Fatal on purpose: the next line dereferences begin(), which an empty set does not allow.
  ASSERT_EQ(reports.size(), 1u) << "one crash, one report: " << crash.Output;
  const std::string report = engine::resources::FileIO::ReadAllText(*reports.begin());

  // rfind with position 0 can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(report.rfind("Morrowhilldon 0.1.0 crashed\n", 0), 0u) << report;
  EXPECT_TRUE(Has(report, std::string("cause: ") + c.Cause)) << report;
  // The crash is set for frame 90 and strikes before that frame ends, which leaves 90 - 1 = 89.
  EXPECT_TRUE(Has(report, "where: frame 89, ")) << "the last frame that ended: " << report;
  EXPECT_TRUE(Has(report, "scene 'Main', map 'home'")) << report;
  EXPECT_TRUE(Has(report, "app::DebugCrash::Crash")) << "the backtrace names the functions: " << report;
  EXPECT_TRUE(Has(report, "app::RunGame")) << report;
  EXPECT_TRUE(Has(report, "last log lines:\n")) << report;
  EXPECT_TRUE(Has(report, "[info] map 'home' ready")) << report;

  EXPECT_EQ(engine::resources::FileIO::ReadAllText(saves / "Save.json"), save) << "the crash path leaves the save alone";
  auto filesAfter = FilesIn(saves);
  // The report folder is the one addition allowed. It is taken out before the comparison, so any
  // other new or missing name fails.
  filesAfter.erase("crash-reports");
  EXPECT_EQ(filesAfter, filesBefore) << "no half-written file next to the save";
}

// The lambda turns the kind into the last part of the test's name, such as segv. A new case
// therefore needs a unique kind made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Signals, CrashReport,
                         testing::Values(CrashCase{"segv", "SIGSEGV (invalid memory access)"}, CrashCase{"abort", "SIGABRT (abort)"},
                                         CrashCase{"fpe", "SIGFPE (arithmetic error)"}, CrashCase{"ill", "SIGILL (illegal instruction)"},
                                         CrashCase{"bus", "SIGBUS (bus error)"},
                                         CrashCase{"exception", "uncaught exception: debug crash: an exception nobody catches"}),
                         [](const testing::TestParamInfo<CrashCase>& testCase) { return std::string(testCase.param.Kind); });

TEST(CrashReportNotice, TheNextStartSaysOnceInOneLineThatAReportIsThere) {
  testing_support::TempDir saves;
  const auto crash = RunGameProgram(HeadlessIn(saves, 100), "MORROWHILLDON_DEBUG_CRASH=segv@20");
  ASSERT_TRUE(Has(crash.Output, "report written to ")) << crash.Output;
  const auto reports = ReportsIn(saves);
  ASSERT_EQ(reports.size(), 1u);

  const std::string notice = "an earlier run crashed; its report is " + *reports.begin() + "\n";
  const auto next = RunGameProgram(HeadlessIn(saves, 5));
  EXPECT_EQ(next.ExitCode, 0) << next.Output;
  EXPECT_TRUE(Has(next.Output, notice)) << next.Output;
  // The third start uses the same data folder, so a notice that was not marked as given would show
  // up again here.
  const auto after = RunGameProgram(HeadlessIn(saves, 5));
  EXPECT_FALSE(Has(after.Output, "an earlier run crashed")) << "said once: " << after.Output;
}

TEST(CrashReportNotice, ASwitchValueItCannotReadCrashesNothing) {
  testing_support::TempDir saves;
  // The part after the @ is no number. The run must name the whole setting and still finish its 5
  // frames normally.
  const auto run = RunGameProgram(HeadlessIn(saves, 5), "MORROWHILLDON_DEBUG_CRASH=segv@soon");
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_TRUE(Has(run.Output, "MORROWHILLDON_DEBUG_CRASH=segv@soon: not understood")) << run.Output;
  EXPECT_TRUE(ReportsIn(saves).empty());
}

TEST(CrashReportNotice, TheSwitchIsNoOptionOfTheCommandLine) {
  const auto help = RunGameProgram("--help");
  // The search is for the lowercase word anywhere, so a help text that mentions "crash" in another
  // context fails too.
  EXPECT_FALSE(Has(help.Output, "crash")) << help.Output;
}

}  // namespace
