// The installed game: `cmake --install` of this build folder into a temporary prefix lays out
// what a desktop expects (menu entry, AppStream metainfo, icon, man page), and the installed
// programs run from any folder with the installed content.
#include <gtest/gtest.h>


#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunShellCommand;

// Installs the build and then uses the result from the shell as a player would, checking exit
// codes, output and the files left behind. The fixture derives the install prefix, the data home
// and the start folder from one temporary folder. SetUp fills the prefix before the test body, and
// Installed then runs programs from the start folder, so a program cannot pick up content by
// chance from where it was started.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Installs the build folder's tree (nothing is rebuilt) into a fresh prefix; `Home` stands in
// for the player's XDG_DATA_HOME and `Elsewhere` is a folder without content to start from.
class InstalledGame : public testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the install runs once per test and a
  // test may alter its prefix without affecting the others.
  void SetUp() override {
    const testing_support::ProgramResult install = RunShellCommand(std::string("'") + MORROWHILLDON_CMAKE_COMMAND + "' --install '" + MORROWHILLDON_BUILD_DIR +
                              "' --prefix " + Quoted(Prefix()));
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // half-made install.
    ASSERT_EQ(install.ExitCode, 0) << install.Output;
    // Installed changes into this folder first, and its && would keep the program from starting if
    // the folder were missing.
    std::filesystem::create_directories(Elsewhere());
  }

  std::filesystem::path Prefix() const { return _root / "prefix"; }
  // The fixture does not create this folder; the programs have to make what they need below it.
  std::filesystem::path Home() const { return _root / "home"; }
  std::filesystem::path Elsewhere() const { return _root / "elsewhere"; }
  std::filesystem::path DataFolder() const { return Home() / "Tamberwick/Morrowhilldon"; }

  // Runs an installed program from Elsewhere with the stand-in data home and no display.
  testing_support::ProgramResult Installed(const std::string& program, const std::string& arguments) const {
    // Both display variables are removed, so the programs get neither an X11 nor a Wayland display
    // from the environment of whoever runs the tests. The quoted path joins the text before it
    // into one word, as in XDG_DATA_HOME='/tmp/x/home'.
    return RunShellCommand("cd " + Quoted(Elsewhere()) + " && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + Quoted(Home()) + " " +
                 Quoted(Prefix() / "bin" / program) + " " + arguments);
  }

 private:
  testing_support::TempDir _root;
};

TEST_F(InstalledGame, LaysOutTheProgramsContentMenuEntryMetainfoIconAndManPage) {
  for (const char* file : {"bin/morrowhilldon", "bin/morrowhilldon-tools", "share/morrowhilldon/Scenes/Main.scene",
                           "share/morrowhilldon/CSV", "share/applications/com.tamberwick.Morrowhilldon.desktop",
                           "share/metainfo/com.tamberwick.Morrowhilldon.metainfo.xml",
                           "share/icons/hicolor/256x256/apps/morrowhilldon.png", "share/man/man6/morrowhilldon.6"}) {
    EXPECT_TRUE(std::filesystem::exists(Prefix() / file)) << file;
  }
  // Needs desktop-file-validate on the machine, as the metainfo check needs appstreamcli; without
  // the tool the shell's exit code is not 0 and the test fails.
  const testing_support::ProgramResult desktop = RunShellCommand("desktop-file-validate " + Quoted(Prefix() / "share/applications/com.tamberwick.Morrowhilldon.desktop"));
  EXPECT_EQ(desktop.ExitCode, 0) << desktop.Output;
  // Warnings leave the exit code at 0, so the output has to be empty as well.
  EXPECT_EQ(desktop.Output, "") << "desktop-file-validate warns";
  // With --no-net the web addresses in the file are not looked up, so the result does not depend
  // on a connection.
  const testing_support::ProgramResult metainfo = RunShellCommand("appstreamcli validate --no-net " + Quoted(Prefix() / "share/metainfo/com.tamberwick.Morrowhilldon.metainfo.xml"));
  EXPECT_EQ(metainfo.ExitCode, 0) << metainfo.Output;

  const std::string manPage = engine::resources::FileIO::ReadAllText(Prefix() / "share/man/man6/morrowhilldon.6");
  EXPECT_TRUE(Has(manPage, ".TH MORROWHILLDON \"6\"")) << manPage.substr(0, 300);
  // Man page source writes an option's hyphens as \-, so "headless" is searched for as
  // \-\-headless.
  for (const char* option : {"headless", "autoplay", "content"}) EXPECT_TRUE(Has(manPage, std::string("\\-\\-") + option)) << option;
}

TEST_F(InstalledGame, RunsHeadlessFromAnotherFolderAndLogsWhereContentAndSavesAre) {
  // No --save-dir is given, so the game has to work out its data folder from XDG_DATA_HOME.
  const testing_support::ProgramResult frames = Installed("morrowhilldon", "--headless --frames 60");
  EXPECT_EQ(frames.ExitCode, 0) << frames.Output;
  const std::string content = "content folder: " + (Prefix() / "share/morrowhilldon").string() + "\n";
  EXPECT_TRUE(Has(frames.Output, content)) << frames.Output;
  EXPECT_TRUE(Has(frames.Output, "stopped after 60 frames")) << frames.Output;

  // Started without --headless and without a display, so success also shows that autoplay needs no
  // window. No seed is given either, and the report must name seed 1.
  const testing_support::ProgramResult autoplay = Installed("morrowhilldon", "--autoplay --frames 600");
  EXPECT_EQ(autoplay.ExitCode, 0) << autoplay.Output;
  EXPECT_TRUE(Has(autoplay.Output, "autoplay report (seed 1): 600 frames")) << autoplay.Output;

  const std::string log = engine::resources::FileIO::ReadAllText(DataFolder() / "morrowhilldon.log");
  EXPECT_TRUE(Has(log, "data folder: " + DataFolder().string())) << log;
  EXPECT_TRUE(Has(log, content)) << log;
  EXPECT_TRUE(std::filesystem::exists(DataFolder() / "autoplay-report.json"));
}

TEST_F(InstalledGame, TheInstalledToolsUseTheInstalledContent) {
  const testing_support::ProgramResult check = Installed("morrowhilldon-tools", "check-content");
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
  EXPECT_TRUE(Has(check.Output, "content is sound")) << check.Output;
}

TEST_F(InstalledGame, WithoutItsContentItSaysWhereItLookedAndOpensNoWindow) {
  // Removes the content but leaves the programs, so both must notice the loss when they start.
  std::filesystem::remove_all(Prefix() / "share/morrowhilldon");
  const testing_support::ProgramResult game = Installed("morrowhilldon", "");
  EXPECT_EQ(game.ExitCode, 2) << game.Output;
  // The message lists the places in order, the installed folder first and then content/ below the
  // start folder, which the fixture leaves empty.
  EXPECT_TRUE(Has(game.Output, "no content found: looked for a Scenes/ folder in " + (Prefix() / "share/morrowhilldon").string() +
                                   ", " + (Elsewhere() / "content").string()))
      << game.Output;
  EXPECT_FALSE(Has(game.Output, "autoplay")) << "the run stopped before it chose how to play: " << game.Output;

  const testing_support::ProgramResult tools = Installed("morrowhilldon-tools", "check-content");
  EXPECT_EQ(tools.ExitCode, 2) << tools.Output;
  EXPECT_TRUE(Has(tools.Output, "no content found")) << tools.Output;
}

}  // namespace
