/*
 * Runs Progression::AddPlayerExp on a fresh hero for each ExpCase and compares the level, the
 * leftover experience and the exact tips shown. The fixture resets the game state before and after
 * every case and plugs CollectTip into Tips, so shownTips holds just what that case produced.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "game/core/Progression.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/data/RoleData.h"
#include "tests/support/ResetGameState.h"

using game::Progression;
using game::RoleData;

namespace {

std::vector<std::string> shownTips;
void CollectTip(int /*propID*/, std::string_view text, int /*seconds*/) { shownTips.emplace_back(text); }

// The shipped Human rows: level 1 needs 30, level 2 needs 56, level 20 is the top.
struct ExpCase {
  const char* name;
  int level;
  int exp;
  int gain;
  int endLevel;
  int endExp;
  std::vector<std::string> tips;
};

class ProgressionTest : public testing::TestWithParam<ExpCase> {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    engine::resources::ContentRoot::SetRoot(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content");
    game::MyCommonData::Init();
    shownTips.clear();
    game::Tips::Plug(&CollectTip);
  }
  void TearDown() override {
    testing_support::ResetGameState();
  }
};

}  // namespace

TEST_P(ProgressionTest, ExperienceGainsEveryLevelItPaysForWhileTheTableHasOne) {
  RoleData hero("Human", GetParam().level, RoleData::IdentityType::Player, 1, 1);
  hero.Exp = GetParam().exp;
  // A low value, so that a refill on level-up would show in the check below.
  hero.HP = 5;
  Progression::AddPlayerExp(hero, GetParam().gain);
  EXPECT_EQ(hero.Level, GetParam().endLevel);
  EXPECT_EQ(hero.Exp, GetParam().endExp);
  EXPECT_EQ(hero.HP, 5) << "a level gain does not heal";
  EXPECT_EQ(shownTips, GetParam().tips);
}

// TwoLevelsInOneGain: 10 + 96 = 106, less 30 for level 1 and 56 for level 2, leaves 20 at level 3.
// A gain that raises the level shows one tip per level and then the remainder, without the added
// amount.
INSTANTIATE_TEST_SUITE_P(
    Levels, ProgressionTest,
    testing::Values(ExpCase{"NoLevel", 1, 10, 5, 1, 15, {"经验+5=15"}},
                    ExpCase{"ExactlyOneLevel", 1, 0, 30, 2, 0, {"等级+1=2", "经验=0"}},
                    ExpCase{"TwoLevelsInOneGain", 1, 10, 96, 3, 20, {"等级+1=2", "等级+1=3", "经验=20"}},
                    ExpCase{"TopOfTheTableKeepsAddingUp", 20, 2570, 100, 20, 2670, {"经验+100=2670"}}),
    [](const testing::TestParamInfo<ExpCase>& param) { return param.param.name; });
