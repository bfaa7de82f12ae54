/*
 * Each test works on real files in its own temporary folder, calls the static functions of FileIO,
 * then checks what is on disk by reading the bytes back, listing the folder or asking for the mode
 * bits. Interrupted writes are simulated through a hook that AtomicReplace calls as it passes each
 * step: a hook that throws stops the write there. The hook is set by a static call and belongs to
 * no test, so whoever sets it must clear it with nullptr before the things it refers to go away.
 */
#include "engine/resources/FileIO.h"

#include <ostream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace engine::resources {
// The interrupted step of a table case, by its name.
static void PrintTo(FileIO::Step step, std::ostream* out) {
  // The step's numeric value is the index, with no bounds check, so the names must stay in the
  // order of the enum's values and a new step needs its name added here.
  constexpr const char* Names[] = {"TempOpened", "TempWritten", "TempSynced", "Renamed"};
  *out << Names[static_cast<int>(step)];
}
}  // namespace engine::resources

namespace {

using engine::resources::FileIO;
using Step = FileIO::Step;

// A type of its own lets EXPECT_THROW tell the planned interruption from a real I/O error, which
// would otherwise pass as the expected one.
struct InjectedFault : std::runtime_error {
  InjectedFault() : std::runtime_error("injected fault") {}
};

// Makes AtomicReplace fail at `step` for writes to `target`, as a crash or a full disk would.
class FaultAt {
 public:
  FaultAt(Step step, std::filesystem::path target) {
    // Step and target are captured by copy because the hook runs long after the constructor's
    // parameters are gone.
    FileIO::SetFaultInjector([step, target](Step reached, const std::filesystem::path& file) {
      // The hook is given the final file, not the temporary one, and paths compare by their text,
      // so the test must spell the target just as it does in the AtomicReplace call.
      if (reached == step && file == target) throw InjectedFault();
    });
  }
  // This clears the hook instead of restoring an earlier one, so two of these cannot be nested.
  ~FaultAt() { FileIO::SetFaultInjector(nullptr); }
  // A copy would clear the hook at its own end while the original still counts on it.
  FaultAt(const FaultAt&) = delete;
  FaultAt& operator=(const FaultAt&) = delete;
};

// Directory iteration has no fixed order, hence the sort. Everything in the folder is listed, so
// comparing with a single name also proves that no temporary file was left.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileIO, ReadAllTextReturnsTheBytesUnchangedAndFailsNamingAMissingFile) {
  testing_support::TempDir folder;
  // The length is given because of the zero byte: a, CR, LF, b, NUL and c make 6, while a plain
  // literal would stop after the b with 4.
  const std::string bytes("a\r\nb\0c", 6);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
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
    // The inner scope ends the fault before the checks below, so they run with no hook set.
    FaultAt fault(GetParam(), folder / "Save.json");
    EXPECT_THROW(FileIO::AtomicReplace(folder / "Save.json", "new"), InjectedFault);
  }
  EXPECT_EQ(FileIO::ReadAllText(folder / "Save.json"), "old");
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"Save.json"});
}

// Renamed is left out because the new file is already in place by then; the next test covers it
// with the opposite expectation.
INSTANTIATE_TEST_SUITE_P(Steps, FileIOFault, ::testing::Values(Step::TempOpened, Step::TempWritten, Step::TempSynced));

// An exception from AtomicReplace therefore does not prove that the old content is still there:
// after the rename the call throws although the new text has taken over.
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
    // Neither of the two parent folders exists, and AtomicReplace is expected to fail rather than
    // create them.
    FileIO::AtomicReplace(folder / "no/such/Save.json", "x");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Save.json"), std::string::npos) << error.what();
  }
}

// Uses lstat, so a link reports its own mode and not its target's. Only the permission bits are
// kept, and a failed call gives 0, which matches none of the modes expected below.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 0777;
}

// A link planted where a temporary file would go, in a folder another user can write, must
// never lead the write into the link's target.
TEST(FileIO, AtomicReplaceFollowsNoPlantedLinkAndWritesAPrivateFile) {
  testing_support::TempDir folder;
  const auto target = folder / "Account.json";
  const auto victim = folder / "victim.txt";
  std::ofstream(victim) << "victim";
  // All the links point at the same victim, so reading that one file afterwards shows whether any
  // of them was followed.
  for (const char* planted : {"Account.json.tmp", "Account.json.tmp0", "Account.json.tmp00000000"}) {
    std::filesystem::create_symlink(victim, folder / planted);
  }
  FileIO::AtomicReplace(target, "account");
  EXPECT_EQ(FileIO::ReadAllText(victim), "victim");
  EXPECT_EQ(FileIO::ReadAllText(target), "account");
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(ModeOf(target), 0600u);
}

TEST(FileIO, TemporaryNamesAreNewEachWriteSoAnOlderFileOfThatNameIsNeverOpened) {
  testing_support::TempDir folder;
  std::vector<std::string> seen;
  FileIO::SetFaultInjector([&](Step step, const std::filesystem::path&) {
    // At this step the temporary file exists under its own name. Recording at the later steps too
    // would list the same name several times and break the count of two.
    if (step != Step::TempOpened) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename();
      if (name.starts_with("Save.json.tmp")) seen.push_back(name);
    }
  });
  FileIO::AtomicReplace(folder / "Save.json", "one");
  FileIO::AtomicReplace(folder / "Save.json", "two");
  // The hook refers to the local folder and list, so it has to go before they do.
  FileIO::SetFaultInjector(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]);
  // The prefix has 13 characters, so the whole name must have at least 29.
  EXPECT_GE(seen[0].size(), std::string("Save.json.tmp").size() + 16) << seen[0];
}

TEST(FileIO, SetAsideNumbersTheCopiesAndNeverOverwritesOne) {
  testing_support::TempDir folder;
  const auto save = folder / "Save.json";
  std::vector<std::filesystem::path> asides;
  for (const char* text : {"first", "second", "third"}) {
    // SetAside moves the file away, so each pass writes a fresh one under the same name.
    std::ofstream(save) << text;
    asides.push_back(FileIO::SetAside(save));
  }
  EXPECT_EQ(asides, (std::vector<std::filesystem::path>{folder / "Save.json.corrupt", folder / "Save.json.corrupt.1",
                                                         folder / "Save.json.corrupt.2"}));
  EXPECT_EQ(FileIO::ReadAllText(asides[0]), "first");
  EXPECT_EQ(FileIO::ReadAllText(asides[2]), "third");
  EXPECT_FALSE(std::filesystem::exists(save));
  std::filesystem::create_directory(save);
  EXPECT_EQ(FileIO::SetAside(save), folder / "Save.json.corrupt.3") << "a folder in the file's place goes aside too";
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Save.json.corrupt.3"));
}

TEST(FileIO, PrivateFoldersAreMadeForTheOwnerOnlyWhateverTheUmask) {
  testing_support::TempDir folder;
  // Mask 0 removes no permission bits and 0777 removes all of them, so neither result can be right
  // if the mode is left to the umask.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0777}}) {
    SCOPED_TRACE(mask);
    // The umask belongs to the whole process, so the old one is put back before any check runs.
    const mode_t before = ::umask(mask);
    const auto made = folder / ("mask" + std::to_string(mask)) / "a" / "b";
    FileIO::CreatePrivateFolders(made);
    ::umask(before);
    EXPECT_EQ(ModeOf(made), 0700u);
    EXPECT_EQ(ModeOf(made.parent_path()), 0700u);
  }
  // Owner rwx plus group read is 0740, a mode CreatePrivateFolders would not give by itself, so a
  // changed folder would show.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
  FileIO::CreatePrivateFolders(folder.Path());
  EXPECT_EQ(ModeOf(folder.Path()), 0740u) << "a folder that was there already keeps its mode";
}

}  // namespace
