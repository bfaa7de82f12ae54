// The campaign walked as a player walks it, by recorded keys in the real program, headless
// (fixed 1/60 s frames, so a recording always walks the same way): from home's start into the
// shop and out, then through the 出征 exit to the first battle map; and a game saved at home
// after war_003 that, continued, leads through the same exit to war_004.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// Keys held for a number of frames; an empty set stands still.
struct Stretch {
  std::set<std::string> Keys;
  int Frames;
};

struct RecordedTap {
  int Frame;
  int X;
  int Y;  // from the bottom edge, 1280x720
};

// The shop panel's 关闭 button at 1280x720.
constexpr RecordedTap ShopCloseButtonAt(int frame) { return {frame, 1010, 615}; }

std::string Quoted(const std::set<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
  return "[" + list + "]";
}

std::string Finger(const RecordedTap& tap, int phase) {
  return "[{\"id\": 0, \"x\": " + std::to_string(tap.X) + ", \"y\": " + std::to_string(tap.Y) +
         ", \"phase\": " + std::to_string(phase) + ", \"pressure\": 1}]";
}

// A recording at 1280x720: the stretches one after another, with the taps on top.
std::string KeyRecording(const std::vector<Stretch>& stretches, const std::vector<RecordedTap>& taps = {}) {
  std::string text = "{\"input\": \"morrowhilldon\", \"version\": 1}\n";
  std::set<std::string> held;
  int frame = 1;
  for (const Stretch& stretch : stretches) {
    for (int i = 0; i < stretch.Frames; ++i, ++frame) {
      std::set<std::string> pressed;
      for (const std::string& key : stretch.Keys) {
        if (!held.contains(key)) pressed.insert(key);
      }
      held = stretch.Keys;
      text += "{\"frame\": " + std::to_string(frame) + (frame == 1 ? ", \"screen\": [1280, 720]" : "");
      if (!held.empty()) text += ", \"keys\": " + Quoted(held);
      if (!pressed.empty()) text += ", \"pressed\": " + Quoted(pressed);
      for (const RecordedTap& tap : taps) {
        if (frame == tap.Frame) text += ", \"touches\": " + Finger(tap, 0);
        if (frame == tap.Frame + 1) text += ", \"touches\": " + Finger(tap, 3);
      }
      text += "}\n";
    }
  }
  return text;
}

int FramesOf(const std::vector<Stretch>& stretches) {
  int frames = 0;
  for (const Stretch& stretch : stretches) frames += stretch.Frames;
  return frames;
}

testing_support::ProgramResult Play(const testing_support::TempDir& saves, const std::string& start,
                                    const std::vector<Stretch>& walk, const std::vector<RecordedTap>& taps = {}) {
  const std::string recording = (saves / "walk.jsonl").string();
  std::ofstream(recording) << KeyRecording(walk, taps);
  return testing_support::RunGameProgram("--headless --frames " + std::to_string(FramesOf(walk)) + " --save-dir '" +
                                         saves.Path().string() + "' --start " + start + " --replay '" + recording + "'");
}

// The position in `output` of `line`, or npos.
std::size_t Where(const testing_support::ProgramResult& run, const std::string& line) { return run.Output.find(line); }

// Home's 出征 exit stands behind the start: five metres of walking south.
const std::vector<Stretch> StartToWar = {{{}, 60}, {{"S"}, 120}, {{}, 150}};

}  // namespace

TEST(CampaignWalkTest, FromHomesStartIntoTheShopOutAndThroughTheWarExitToTheFirstBattle) {
  testing_support::TempDir saves;
  // Play is on from frame 30: a step north clear of the hire office's door, west along the
  // houses into the shop's door, the panel closed with its button, back east and south to 出征.
  const std::vector<Stretch> walk = {{{}, 60},      {{"W"}, 20},  {{"A"}, 110}, {{}, 40},
                                     {{"D"}, 110}, {{"S"}, 120}, {{}, 150}};
  const testing_support::ProgramResult run = Play(saves, "new", walk, {ShopCloseButtonAt(220)});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::size_t home = Where(run, "map 'home' ready");
  const std::size_t shop = Where(run, "the hero comes to 'Shop'");
  const std::size_t out = Where(run, "the hero leaves 'Shop'");
  const std::size_t war = Where(run, "map 'war_001' ready");
  ASSERT_NE(home, std::string::npos) << run.Output;
  ASSERT_NE(shop, std::string::npos) << "the walk never reached the shop's door\n" << run.Output;
  ASSERT_NE(out, std::string::npos) << run.Output;
  ASSERT_NE(war, std::string::npos) << "the walk never reached the 出征 exit\n" << run.Output;
  EXPECT_LT(home, shop);
  EXPECT_LT(shop, out);
  EXPECT_LT(out, war);
  for (const char* door : {"'HireOffice'", "'Forge'", "'Well'"}) {
    EXPECT_EQ(Where(run, std::string("the hero comes to ") + door), std::string::npos) << "walked into " << door;
  }
}

TEST(CampaignWalkTest, AGameSavedAtHomeAfterWarThreeGoesOnToWarFourWhenContinued) {
  testing_support::TempDir saves;
  // A save made at home on the way back from a cleared war_003, as the game writes it.
  const std::string game =
      R"({\"CameraAngle\":50.0,\"CameraDistance\":15.0,\"PlayerData\":{\"HP\":130,\"Strength\":100,\"Level\":1,)"
      R"(\"RoleType\":\"Human\",\"Exp\":0,\"TheIdentityType\":0,\"SwordLevel\":1,\"ShieldLevel\":1},)"
      R"(\"WarMapLayer\":3,\"WarMapCleared\":true,\"MapKey\":\"home\",\"PlayerInitialPositionName\":\"PlayerInitialPosition\",)"
      R"(\"PropNodeList\":[{\"PropID\":5,\"Count\":100}],\"AllyRoleDataList\":[]})";
  engine::resources::FileIO::AtomicReplace(saves / "Save.json", R"({"data":[{"name":"data","data":")" + game + R"("}]})");
  const testing_support::ProgramResult run = Play(saves, "continue", StartToWar);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(Where(run, "map 'home' ready"), std::string::npos) << run.Output;
  EXPECT_NE(Where(run, "war_004, PlayerInitialPosition_Player"), std::string::npos) << run.Output;
  EXPECT_NE(Where(run, "map 'war_004' ready"), std::string::npos) << run.Output;
  EXPECT_EQ(Where(run, "war_001"), std::string::npos) << "the chain went on, it did not start again";
}
