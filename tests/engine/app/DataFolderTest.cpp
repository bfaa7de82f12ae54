/*
 * Checks that a data folder chosen by the player is created with private permissions at each new
 * level, and that a file in its place gives an error naming the path.
 */
#include "engine/app/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/TempDir.h"

namespace {

// Keeps just the nine permission bits. A failed stat gives 0, which cannot match the expected
// 0700.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 0777;
}

// The save, the account and the log live here: --save-dir folders are the player's alone,
// whatever umask the shell that started the game has.
TEST(DataFolder, AFolderMadeForSaveDirIsPrivateWhateverTheUmask) {
  testing_support::TempDir parent;
  // A plain 0777 creation would end as 0777 under the first mask and 0755 under the second. The
  // umask belongs to the whole process, so it is put back before the checks.
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    const mode_t before = ::umask(mask);
    const auto folder = parent / ("saves" + std::to_string(mask)) / "inner";
    const std::filesystem::path resolved = engine::DataFolder::Resolve("Org", "App", folder);
    ::umask(before);
    EXPECT_EQ(resolved, folder.lexically_normal());
    EXPECT_EQ(ModeOf(folder), 0700u) << "umask " << mask;
    EXPECT_EQ(ModeOf(folder.parent_path()), 0700u) << "umask " << mask;
  }
}

TEST(DataFolder, AFileInTheFoldersPlaceIsAnErrorNamingIt) {
  testing_support::TempDir parent;
  std::ofstream(parent / "taken") << "x";
  try {
    engine::DataFolder::Resolve("Org", "App", parent / "taken");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("taken"), std::string::npos) << error.what();
  }
}

}  // namespace
