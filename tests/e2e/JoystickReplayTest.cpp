// The shipped game in a real window under Xvfb, logged in and started by replayed taps, with a
// replayed drag on the joystick: once the game plays, the knob follows the finger in the picture.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/FileIO.h"
#include "engine/resources/SpriteLibrary.h"
#include "tests/e2e/TapRecording.h"
#include "tests/support/TempDir.h"

namespace {

// The joystick's base is centred at (220, 220) on a 1280x720 screen (origin bottom-left).
constexpr int BaseX = 220;
constexpr int BaseY = 220;
constexpr int DragEndX = 320;

// Logs in and starts a new game by taps (the home map has faded in by frame 70), then a
// finger down on the base at frame 70 moving right by 10 pixels a frame to x 320 and held there.
constexpr int DragFrame = 70;

std::string DragRecording() {
  std::vector<testing_support::FrameTouches> drag;
  drag.push_back({DragFrame, "[{\"id\": 1, \"x\": 220, \"y\": 220, \"phase\": 0, \"pressure\": 1}]"});
  for (int frame = DragFrame + 1; frame <= DragFrame + 10; ++frame) {
    drag.push_back({frame, "[{\"id\": 1, \"x\": " + std::to_string(BaseX + 10 * (frame - DragFrame)) +
                               ", \"y\": 220, \"phase\": 1, \"dx\": 10, \"pressure\": 1}]"});
  }
  for (int frame = DragFrame + 11; frame <= 150; ++frame) {
    drag.push_back({frame, "[{\"id\": 1, \"x\": 320, \"y\": 220, \"phase\": 2, \"pressure\": 1}]"});
  }
  return testing_support::TapRecording(150, testing_support::LogInAndStartNewGame(), drag);
}

// The same login and new game, and no finger on the joystick.
std::string IdleRecording() { return testing_support::TapRecording(150, testing_support::LogInAndStartNewGame()); }

class JoystickReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed: no window tests";
  }

  // The screenshot of frame 110 of a run that replays `recording`.
  std::shared_ptr<engine::resources::Sprite> Shoot(const std::string& name, const std::string& recording) {
    // Each run its own data folder, so every run is a first start that logs in.
    const std::filesystem::path saves = _folder / name;
    std::filesystem::create_directories(saves);
    const std::filesystem::path file = _folder / (name + ".jsonl");
    std::ofstream(file) << recording;
    const std::filesystem::path shot = _folder / (name + ".png");
    const std::string suppressions = std::filesystem::absolute("tests/e2e/SystemLibraryLeaks.supp").string();
    const std::string command = "LSAN_OPTIONS=suppressions='" + suppressions + "' xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(MORROWHILLDON_EXECUTABLE) + "' --log-level warning --save-dir '" +
                                saves.string() + "' --window 1280x720 --replay '" + file.string() + "' --screenshot '" +
                                shot.string() + "' --screenshot-frame 110 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start " + command);
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return engine::resources::SpriteLibrary::Decode(engine::resources::FileIO::ReadAllText(shot), shot.string());
  }

  static int Red(const engine::resources::Sprite& image, int x, int y) {
    const std::size_t row = static_cast<std::size_t>(image.Height - 1 - y);
    return image.Pixels[(row * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)) * 4];
  }

  testing_support::TempDir _folder;
};

}  // namespace

TEST_F(JoystickReplayTest, AReplayedDragMovesTheKnobAwayFromTheBaseCentre) {
  const auto idle = Shoot("idle", IdleRecording());
  const auto dragged = Shoot("dragged", DragRecording());
  ASSERT_TRUE(idle && dragged);
  // The knob is nearly white, the base inside its ring a light blue with less red.
  const int knobMargin = 25;
  EXPECT_GT(Red(*dragged, DragEndX, BaseY + 30), Red(*idle, DragEndX, BaseY + 30) + knobMargin) << "the knob is where the finger is";
  EXPECT_GT(Red(*idle, BaseX, BaseY), Red(*dragged, BaseX, BaseY) + knobMargin) << "and no longer at the centre";
}
