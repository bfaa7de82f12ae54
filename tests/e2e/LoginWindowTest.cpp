// The store login as a player meets it, in a real window under Xvfb with the desktop store
// companion: a first start asks for the login, a tap on the login button logs in and shows
// the start panel, and a second start with the same data folder goes straight to it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/resources/FileIO.h"
#include "engine/resources/SpriteLibrary.h"
#include "tests/e2e/TapRecording.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ScreenPoint;

struct Rgb {
  int R, G, B;
};

class LoginWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed: no window tests";
  }

  // Runs the game at 1280x720 on the test's data folder, replaying `recording` when it is not
  // empty, and loads its screenshot of frame 30.
  void Run(const std::string& name, const std::string& recording = "") {
    std::string replay;
    if (!recording.empty()) {
      const std::filesystem::path file = _work / (name + ".jsonl");
      std::ofstream(file) << recording;
      replay = " --replay '" + file.string() + "'";
    }
    const std::filesystem::path shot = _work / (name + ".png");
    const std::string suppressions = std::filesystem::absolute("tests/e2e/SystemLibraryLeaks.supp").string();
    const std::string command = "LSAN_OPTIONS=suppressions='" + suppressions + "' xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(MORROWHILLDON_EXECUTABLE) + "' --log-level warning --save-dir '" +
                                _saves.Path().string() + "' --window 1280x720" + replay + " --screenshot '" + shot.string() +
                                "' --screenshot-frame 30 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    _shot = engine::resources::SpriteLibrary::Decode(engine::resources::FileIO::ReadAllText(shot), shot.string());
    ASSERT_TRUE(_shot) << output;
  }

  // A button's face beside its label, whose white glyphs cover the centre.
  Rgb At(ScreenPoint centre) const {
    const ScreenPoint point{centre.X - 105, centre.Y};
    const std::size_t row = static_cast<std::size_t>(_shot->Height - 1 - point.Y);
    const std::size_t index = (row * static_cast<std::size_t>(_shot->Width) + static_cast<std::size_t>(point.X)) * 4;
    return {_shot->Pixels[index], _shot->Pixels[index + 1], _shot->Pixels[index + 2]};
  }
  bool GreenAt(ScreenPoint point) const {
    const Rgb pixel = At(point);
    return pixel.G > pixel.R + 40 && pixel.G > pixel.B + 40;
  }
  bool RedAt(ScreenPoint point) const {
    const Rgb pixel = At(point);
    return pixel.R > pixel.G + 40 && pixel.R > pixel.B + 40;
  }

  // The start panel without a save: the green new game button above the red logout button.
  void ExpectTheStartPanel() const {
    EXPECT_TRUE(GreenAt(testing_support::NewGameButtonWithoutSave)) << "new game";
    EXPECT_TRUE(RedAt(testing_support::LogoutButtonWithoutSave)) << "logout";
  }

  bool AccountRemembered() const { return std::filesystem::exists(_saves / "Account.json"); }

  testing_support::TempDir _saves;
  testing_support::TempDir _work;
  std::shared_ptr<engine::resources::Sprite> _shot;
};

}  // namespace

TEST_F(LoginWindowTest, AFirstStartAsksForTheLoginAndRemembersNoAccount) {
  Run("first");
  EXPECT_TRUE(GreenAt(testing_support::LoginButton)) << "the login button";
  EXPECT_FALSE(GreenAt(testing_support::NewGameButtonWithoutSave)) << "no start panel";
  EXPECT_FALSE(AccountRemembered());
}

TEST_F(LoginWindowTest, ATapOnLoginShowsTheStartPanelAndASecondStartGoesStraightToIt) {
  Run("tap", testing_support::TapRecording(40, {{5, testing_support::LoginButton}}));
  ExpectTheStartPanel();
  EXPECT_TRUE(AccountRemembered());
  Run("second");
  ExpectTheStartPanel();
}
