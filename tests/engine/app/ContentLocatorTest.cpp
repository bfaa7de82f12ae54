/*
 * Builds a throwaway file tree and checks which folder the content locator picks from it. A folder
 * counts as holding content once it has a "Scenes" subfolder. A folder given by the player is the
 * sole candidate; otherwise the installed place comes first, then the checkout if the program runs
 * from the build folder, then "content" under the current folder. The table covers that order, and
 * the tests after it cover the error texts and the form of the returned path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/ContentLocator.h"
#include "tests/support/TempDir.h"

namespace {

// A file tree of the places a program may look in: an install prefix (prefix/bin holds the
// program, prefix/share/game the installed content), a build folder with its checkout, and
// a current folder. Which of them hold content is up to each case.
struct Places {
  // Must stay the first member: the paths below are initialised from it in declaration order, and
  // it is destroyed after them.
  testing_support::TempDir Root;
  std::filesystem::path Prefix = Root / "prefix";
  std::filesystem::path Installed = Prefix / "share/game";
  std::filesystem::path Build = Root / "build";
  std::filesystem::path Checkout = Root / "checkout/content";
  std::filesystem::path Current = Root / "here";
  std::filesystem::path Given = Root / "mods";

  // Makes the folders but puts no content in them, so an existing, empty folder is a place the
  // search has to pass over. The current folder's "content" does not even exist until a case fills
  // it.
  Places() {
    for (const auto& folder : {Prefix / "bin", Build, Current, Given, Installed, Checkout}) std::filesystem::create_directories(folder);
  }
  static void FillWithContent(const std::filesystem::path& folder) { std::filesystem::create_directories(folder / "Scenes"); }

  engine::ContentSearch Search(const std::filesystem::path& programFolder, bool given) const {
    engine::ContentSearch search;
    // An empty path stands for no folder given.
    search.Given = given ? Given : std::filesystem::path{};
    search.ProgramFolder = programFolder;
    // Relative to the program's folder. From prefix/bin it leads to prefix/share/game, while from
    // the build folder it leads to share/game under the root, which no test creates.
    search.InstalledContent = "../share/game";
    search.BuildFolder = Build;
    search.CheckoutContent = Checkout;
    search.CurrentFolder = Current;
    return search;
  }
};

enum class Place { Installed, Checkout, Current, Given, None };

struct LocateCase {
  const char* Name;
  bool RunsFromBuild;  // else from prefix/bin
  bool Given;
  // These say which places get a "Scenes" folder before the search, whether or not the search may
  // look there.
  bool InstalledHasContent, CheckoutHasContent, CurrentHasContent, GivenHasContent;
  Place Expected;
};

// None yields an empty path, but the table test returns before asking for it. The current place is
// the "content" folder inside the current folder, not that folder itself.
std::filesystem::path FolderOf(const Places& places, Place place) {
  switch (place) {
    case Place::Installed: return places.Installed;
    case Place::Checkout: return places.Checkout;
    case Place::Current: return places.Current / "content";
    case Place::Given: return places.Given;
    case Place::None: break;
  }
  return {};
}

class ContentLocatorCases : public testing::TestWithParam<LocateCase> {};

TEST_P(ContentLocatorCases, FindsTheFirstPlaceThatHoldsContent) {
  const LocateCase& c = GetParam();
  Places places;
  if (c.InstalledHasContent) Places::FillWithContent(places.Installed);
  if (c.CheckoutHasContent) Places::FillWithContent(places.Checkout);
  if (c.CurrentHasContent) Places::FillWithContent(places.Current / "content");
  if (c.GivenHasContent) Places::FillWithContent(places.Given);
  const auto search = places.Search(c.RunsFromBuild ? places.Build : places.Prefix / "bin", c.Given);

  // A refusal must be an exception, not an empty path.
  if (c.Expected == Place::None) {
    EXPECT_THROW(engine::ContentLocator::Locate(search), engine::ContentNotFound);
    return;
  }
  // Paths compare element by element, so the result has to come back without "..":
  // prefix/bin/../share/game must be returned as prefix/share/game.
  EXPECT_EQ(engine::ContentLocator::Locate(search), FolderOf(places, c.Expected).lexically_normal());
}

// The flags are, in order: runs from build, folder given, then content in installed, checkout,
// current and given. The second case runs from prefix/bin with content in the checkout and the
// current folder, and must pick the current one. The names become test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, ContentLocatorCases,
    testing::Values(
        LocateCase{"InstalledComesFirst", false, false, true, true, true, false, Place::Installed},
        LocateCase{"AnInstalledProgramNeverUsesTheCheckout", false, false, false, true, true, false, Place::Current},
        LocateCase{"AnInstalledProgramWithoutContentFindsNothing", false, false, false, true, false, false, Place::None},
        LocateCase{"TheBuildFolderUsesItsCheckout", true, false, false, true, true, false, Place::Checkout},
        LocateCase{"TheBuildFolderFallsBackToTheCurrentFolder", true, false, false, false, true, false, Place::Current},
        LocateCase{"AGivenFolderWinsOverEveryOther", false, true, true, true, true, true, Place::Given},
        LocateCase{"AGivenFolderWithoutContentIsRefusedNotReplaced", true, true, true, true, true, false, Place::None}),
    [](const testing::TestParamInfo<LocateCase>& testCase) { return testCase.param.Name; });

TEST(ContentLocator, TheErrorNamesEveryPlaceLookedAtOnOneLine) {
  Places places;
  try {
    engine::ContentLocator::Locate(places.Search(places.Build, false));
    // Reached only if Locate returns; without it a missing exception would pass unnoticed.
    FAIL() << "no folder holds content";
  } catch (const engine::ContentNotFound& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_NE(message.find("Scenes/"), std::string::npos) << message;
    // From the build folder the installed place is beside the build folder, where nothing is installed.
    for (const auto& folder : {places.Build / "../share/game", places.Checkout, places.Current / "content"}) {
      EXPECT_NE(message.find(folder.lexically_normal().string()), std::string::npos) << folder << " in: " << message;
    }
  }
}

// The given folder exists but has no "Scenes". The whole text is compared, so any change of
// wording must be made here too.
TEST(ContentLocator, TheErrorForAGivenFolderNamesItAndWhatWasMissing) {
  Places places;
  try {
    engine::ContentLocator::Locate(places.Search(places.Build, true));
    FAIL() << "the given folder holds no content";
  } catch (const engine::ContentNotFound& error) {
    EXPECT_STREQ(error.what(), ("--content " + places.Given.string() + ": no content there (looked for " +
                                (places.Given / "Scenes").string() + "/)").c_str());
  }
}

TEST(ContentLocator, AGivenFolderThatDoesNotExistIsSaidSo) {
  Places places;
  engine::ContentSearch search = places.Search(places.Build, false);
  // Replaces the unset folder with one that was never created, which must be told apart from a
  // folder that exists without content.
  search.Given = places.Root / "no/such";
  try {
    engine::ContentLocator::Locate(search);
    FAIL() << "the given folder does not exist";
  } catch (const engine::ContentNotFound& error) {
    EXPECT_STREQ(error.what(), ("--content " + (places.Root / "no/such").string() + ": no such folder").c_str());
  }
}

TEST(ContentLocator, ARelativeGivenFolderComesBackAbsolute) {
  Places places;
  Places::FillWithContent(places.Given);
  const auto current = std::filesystem::current_path();
  // A relative path depends on the process's current folder, so "mods/./" means the given folder
  // only while this is in force. The old folder is restored right after the search, before the
  // checks and before the temporary tree goes away.
  std::filesystem::current_path(places.Root.Path());
  engine::ContentSearch search = places.Search(places.Build, false);
  search.Given = "mods/./";
  const auto found = engine::ContentLocator::Locate(search);
  std::filesystem::current_path(current);
  EXPECT_TRUE(found.is_absolute()) << found;
  // Compares the folders on disk rather than their spelling, as the temporary path may run through
  // a symbolic link.
  EXPECT_TRUE(std::filesystem::equivalent(found, places.Given)) << found;
}

}  // namespace
