/*
 * Exercises the lookup of text resources by extensionless path: the order of extensions, the
 * cache, path normalising and the refusal of paths or links that leave the root. ContentRoot keeps
 * its root and cache in static state, so the fixture points it at a fresh temporary folder before
 * each test and resets it afterwards. Tests write real files with WriteFile, load them, and clear
 * the cache or set the root again whenever a changed file has to be read anew.
 */
#include "engine/resources/ContentRoot.h"

#include <ostream>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using engine::resources::ContentRoot;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the caller loads it. An existing file is overwritten.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class ContentRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(_root);
    ContentRoot::SetRoot(_root);
  }
  // Runs before _folder is destroyed, so the static root does not carry over into the next test.
  void TearDown() override { ContentRoot::SetRoot({}); }

  testing_support::TempDir _folder;
  // Built from _folder, so it must be declared after it. Lying one level down leaves room beside
  // the root for files that are outside it yet still temporary.
  std::filesystem::path _root = _folder / "content";
};

TEST_F(ContentRootTest, TextResourceResolvesCsvBeforeJsonBeforeTxt) {
  WriteFile(_root / "CSV/Map.txt", "txt");
  EXPECT_EQ(ContentRoot::LoadText("CSV/Map"), "txt");
  // Without clearing, the next load would return the cached "txt" and never look for the new file.
  // Earlier files stay in place, so each step shows the new extension winning over them.
  ContentRoot::ClearCache();
  WriteFile(_root / "CSV/Map.json", "json");
  EXPECT_EQ(ContentRoot::LoadText("CSV/Map"), "json");
  ContentRoot::ClearCache();
  WriteFile(_root / "CSV/Map.csv", "csv");
  EXPECT_EQ(ContentRoot::LoadText("CSV/Map"), "csv");
}

TEST_F(ContentRootTest, LoadedTextIsServedFromTheCacheUntilClearedOrTheRootChanges) {
  WriteFile(_root / "Jsons/a.json", "first");
  EXPECT_EQ(ContentRoot::LoadText("Jsons/a"), "first");
  WriteFile(_root / "Jsons/a.json", "second");
  // The cache goes by the normalised path: "Jsons/./a" finds the entry of "Jsons/a". A key taken
  // as written would miss it and read "second".
  EXPECT_EQ(ContentRoot::LoadText("Jsons/./a"), "first");
  ContentRoot::ClearCache();
  EXPECT_EQ(ContentRoot::LoadText("Jsons/a"), "second");
  WriteFile(_root / "Jsons/a.json", "third");
  // Setting even the same root drops the cached texts.
  ContentRoot::SetRoot(_root);
  EXPECT_EQ(ContentRoot::LoadText("Jsons/a"), "third");
}

TEST_F(ContentRootTest, MissingResourceErrorNamesThePathAndTheExtensionsTried) {
  try {
    ContentRoot::LoadText("CSV/Nothing");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("\"CSV/Nothing\""), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(".csv, .json, .txt"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(ContentRoot::Exists("CSV/Nothing"));
}

TEST_F(ContentRootTest, ExistsFindsAnyTextExtension) {
  WriteFile(_root / "notes/readme.txt", "x");
  EXPECT_TRUE(ContentRoot::Exists("notes/readme"));
  // The extension is appended to whatever is given, so this looks for readme.txt.csv,
  // readme.txt.json and readme.txt.txt.
  EXPECT_FALSE(ContentRoot::Exists("notes/readme.txt"));
}

TEST_F(ContentRootTest, PathThatStaysInsideTheRootIsNormalized) {
  // A ".." is accepted as long as it only takes back a folder named before it.
  EXPECT_EQ(ContentRoot::Normalize("CSV/../CSV/Map"), "CSV/Map");
  EXPECT_EQ(ContentRoot::Normalize("./CSV//Map"), "CSV/Map");
  WriteFile(_root / "CSV/Map.csv", "rows");
  EXPECT_EQ(ContentRoot::LoadText("CSV/../CSV/Map"), "rows");
}

TEST_F(ContentRootTest, DefaultRootComesFromTheEnvironmentOrTheWorkingFolder) {
  // An empty root selects the default; a variable that is set but empty counts as not set.
  ContentRoot::SetRoot({});
  const char* fromEnvironment = std::getenv("MORROWHILLDON_CONTENT");
  const std::filesystem::path expected =
      fromEnvironment && *fromEnvironment ? std::filesystem::path(fromEnvironment)
                                          : std::filesystem::current_path() / "content";
  EXPECT_EQ(ContentRoot::Root(), expected);
}

struct RefusedPath {
  const char* Path;
  const char* Reason;
};

void PrintTo(const RefusedPath& c, std::ostream* out) { *out << c.Path; }

class ContentRootRefusal : public ContentRootTest, public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(ContentRootRefusal, PathOutsideTheRootIsRefusedWithAnErrorNamingIt) {
  const RefusedPath& refused = GetParam();
  // The file really exists where "../outside" would lead once .txt is added, so a lookup that
  // skipped the check would succeed instead of failing as missing.
  WriteFile(_folder / "outside.txt", "secret");
  // The plus turns each captureless lambda into a plain function pointer. Two lambdas have
  // different types, and the list needs one.
  for (const auto& attempt : {+[](const char* path) { ContentRoot::LoadText(path); },
                              +[](const char* path) { ContentRoot::Exists(path); }}) {
    try {
      attempt(refused.Path);
      FAIL() << refused.Path << " was not refused";
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      // The message quotes the path as the caller wrote it, not its normalised form.
      EXPECT_NE(message.find(std::string("\"") + refused.Path + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(refused.Reason), std::string::npos) << message;
    }
  }
}

// Depth decides the climbing cases: "CSV/../../outside" goes to 1, 0, then -1 and leaves the root,
// while "CSV/.." ends at 0, the root itself, which is a folder and no file.
INSTANTIATE_TEST_SUITE_P(Paths, ContentRootRefusal,
                         ::testing::Values(RefusedPath{"/etc/passwd", "is absolute"},
                                           RefusedPath{"../outside", "climbs out"},
                                           RefusedPath{"CSV/../../outside", "climbs out"},
                                           RefusedPath{"CSV\\Map", "uses \\"},
                                           RefusedPath{"", "is empty"},
                                           RefusedPath{"CSV/..", "names no file"}));

}  // namespace

TEST_F(ContentRootTest, ALinkInsideTheRootThatLeadsOutOfItIsRefusedLikeClimbingOut) {
  WriteFile(_folder / "secret/Key.txt", "outside");
  WriteFile(_root / "Real/Map.txt", "inside");
  // The link carries .txt because the lookup adds the extension: "Linked" finds this link to a
  // file, "Away/Key" passes through a linked folder.
  std::filesystem::create_symlink(_folder / "secret/Key.txt", _root / "Linked.txt");
  std::filesystem::create_directory_symlink(_folder / "secret", _root / "Away");
  std::filesystem::create_directory_symlink(_root / "Real", _root / "Alias");
  for (const char* path : {"Linked", "Away/Key"}) {
    SCOPED_TRACE(path);
    // These lambdas capture the path and so cannot become function pointers; std::function gives
    // them their common type.
    for (const auto& lookup : std::initializer_list<std::function<void()>>{
             [&] { ContentRoot::LoadText(path); }, [&] { ContentRoot::Exists(path); }}) {
      try {
        lookup();
        // Unlike FAIL, this does not leave the test, so the remaining lookups and paths are still
        // tried.
        ADD_FAILURE() << "not refused";
      } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("leads out of the content root"), std::string::npos) << error.what();
      }
    }
  }
  // The link's target, Real/Map.txt, lies below the root, so links are judged by where they lead
  // and not refused as such.
  EXPECT_EQ(ContentRoot::LoadText("Alias/Map"), "inside") << "a link that stays inside is followed";
}

// The root's own link has to be resolved as well: the file's real place is under "real", and
// compared with the unresolved "content" it would seem to lie outside.
TEST(ContentRootLinkedRoot, AContentRootThatIsItselfALinkStillServesItsFiles) {
  testing_support::TempDir folder;
  WriteFile(folder / "real/CSV/Map.txt", "inside");
  std::filesystem::create_directory_symlink(folder / "real", folder / "content");
  ContentRoot::SetRoot(folder / "content");
  EXPECT_EQ(ContentRoot::LoadText("CSV/Map"), "inside");
  // This test has no fixture to do it, so it resets the static root itself before the folder goes.
  ContentRoot::SetRoot({});
}
