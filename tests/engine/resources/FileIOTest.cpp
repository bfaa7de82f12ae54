#include "engine/resources/FileIO.h"

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace engine::resources {
// The interrupted step of a table case, by its name.
static void PrintTo(FileIO::Step step, std::ostream* out) {
  constexpr const char* Names[] = {"TempOpened", "TempWritten", "TempSynced", "Renamed"};
  *out << Names[static_cast<int>(step)];
}
}  // namespace engine::resources

namespace {

using engine::resources::FileIO;
using Step = FileIO::Step;

struct InjectedFault : std::runtime_error {
  InjectedFault() : std::runtime_error("injected fault") {}
};

// Makes AtomicReplace fail at `step` for writes to `target`, as a crash or a full disk would.
class FaultAt {
 public:
  FaultAt(Step step, std::filesystem::path target) {
    FileIO::SetFaultInjector([step, target](Step reached, const std::filesystem::path& file) {
      if (reached == step && file == target) throw InjectedFault();
    });
  }
  ~FaultAt() { FileIO::SetFaultInjector(nullptr); }
  FaultAt(const FaultAt&) = delete;
  FaultAt& operator=(const FaultAt&) = delete;
};

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileIO, ReadAllTextReturnsTheBytesUnchangedAndFailsNamingAMissingFile) {
  testing_support::TempDir folder;
  const std::string bytes("a\r\nb\0c", 6);
  std::ofstream(folder / "f.bin", std::ios::binary) << bytes;
  EXPECT_EQ(FileIO::ReadAllText(folder / "f.bin"), bytes);
  try {
    FileIO::ReadAllText(folder / "missing.txt");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos) << error.what();
  }
}

TEST(FileIO, AtomicReplaceCreatesOrReplacesTheFileAndLeavesNoTemporaryFile) {
  testing_support::TempDir folder;
  FileIO::AtomicReplace(folder / "Save.json", "one");
  FileIO::AtomicReplace(folder / "Save.json", "two");
  EXPECT_EQ(FileIO::ReadAllText(folder / "Save.json"), "two");
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"Save.json"});
}

class FileIOFault : public ::testing::TestWithParam<Step> {};

TEST_P(FileIOFault, ReplaceInterruptedBeforeTheRenameLeavesTheOldFileWholeAndNoTemporaryFile) {
  testing_support::TempDir folder;
  FileIO::AtomicReplace(folder / "Save.json", "old");
  {
    FaultAt fault(GetParam(), folder / "Save.json");
    EXPECT_THROW(FileIO::AtomicReplace(folder / "Save.json", "new"), InjectedFault);
  }
  EXPECT_EQ(FileIO::ReadAllText(folder / "Save.json"), "old");
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"Save.json"});
}

INSTANTIATE_TEST_SUITE_P(Steps, FileIOFault, ::testing::Values(Step::TempOpened, Step::TempWritten, Step::TempSynced));

TEST(FileIO, ReplaceInterruptedAfterTheRenameLeavesTheNewFileWhole) {
  testing_support::TempDir folder;
  FileIO::AtomicReplace(folder / "Save.json", "old");
  {
    FaultAt fault(Step::Renamed, folder / "Save.json");
    EXPECT_THROW(FileIO::AtomicReplace(folder / "Save.json", "new"), InjectedFault);
  }
  EXPECT_EQ(FileIO::ReadAllText(folder / "Save.json"), "new");
}

TEST(FileIO, ReplaceInAMissingFolderFailsNamingTheFile) {
  testing_support::TempDir folder;
  try {
    FileIO::AtomicReplace(folder / "no/such/Save.json", "x");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Save.json"), std::string::npos) << error.what();
  }
}

TEST(FileIO, ReplaceKeepingBackupKeepsThePreviousContentAsTheBackup) {
  testing_support::TempDir folder;
  const auto target = folder / "Save.json";
  const auto backup = folder / "Save.json.bak";
  FileIO::AtomicReplaceKeepingBackup(target, "first", backup);
  EXPECT_FALSE(FileIO::Exists(backup)) << "a first write has nothing to keep";
  FileIO::AtomicReplaceKeepingBackup(target, "second", backup);
  FileIO::AtomicReplaceKeepingBackup(target, "third", backup);
  EXPECT_EQ(FileIO::ReadAllText(target), "third");
  EXPECT_EQ(FileIO::ReadAllText(backup), "second");
}

struct BackupFault {
  Step At;
  bool OnBackup;  // the fault hits the backup's write, else the target's
  const char* Target;
  const char* Backup;
};

void PrintTo(const BackupFault& c, std::ostream* out) {
  engine::resources::PrintTo(c.At, out);
  *out << (c.OnBackup ? " of the backup" : " of the target");
}

class FileIOBackupFault : public ::testing::TestWithParam<BackupFault> {};

TEST_P(FileIOBackupFault, InterruptedReplaceLeavesWholeFilesOfOneGeneration) {
  const BackupFault& fault = GetParam();
  testing_support::TempDir folder;
  const auto target = folder / "Save.json";
  const auto backup = folder / "Save.json.bak";
  FileIO::AtomicReplaceKeepingBackup(target, "older", backup);
  FileIO::AtomicReplaceKeepingBackup(target, "old", backup);
  {
    FaultAt injected(fault.At, fault.OnBackup ? backup : target);
    EXPECT_THROW(FileIO::AtomicReplaceKeepingBackup(target, "new", backup), InjectedFault);
  }
  EXPECT_EQ(FileIO::ReadAllText(target), fault.Target);
  EXPECT_EQ(FileIO::ReadAllText(backup), fault.Backup);
  EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"Save.json", "Save.json.bak"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, FileIOBackupFault,
                         ::testing::Values(BackupFault{Step::TempWritten, true, "old", "older"},
                                           BackupFault{Step::Renamed, true, "old", "old"},
                                           BackupFault{Step::TempOpened, false, "old", "old"},
                                           BackupFault{Step::TempSynced, false, "old", "old"},
                                           BackupFault{Step::Renamed, false, "new", "old"}));

}  // namespace
