// A fighter template the game cannot drive (here: the bandit without its animator) used to make
// every map holding it a silent soft lock: the bandits could neither hit nor be defeated. The
// map change leaves such a fighter off the map with one error for the run, and the map clears.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/core/MapChange.h"
#include "game/roles/FighterCheck.h"
#include "tests/game/core/GameFixture.h"
#include "tests/support/TempDir.h"

namespace {

using game::MapChange;

// A copy of the shipped content whose bandit template has lost its animator.
class BanditWithoutAnimator {
 protected:
  BanditWithoutAnimator() {
    std::filesystem::copy(testing_support::GameFixture::ShippedContent(), _dir.Path(),
                          std::filesystem::copy_options::recursive);
    const auto file = _dir / "Prefabs/Roles/Role_Bandit.prefab";
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    nlohmann::json prefab = nlohmann::json::parse(text.str());
    auto& components = prefab.at("components");
    const std::size_t before = components.size();
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const nlohmann::json& component) { return component.at("type") == "Animator"; }),
                     components.end());
    if (components.size() != before - 1) throw std::logic_error("Role_Bandit.prefab has no animator to take away");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << prefab.dump(1);
    game::FighterCheck::ForgetReports();
  }
  const std::filesystem::path& Root() const { return _dir.Path(); }

 private:
  testing_support::TempDir _dir;
};

class UnfitFighterTest : public testing::Test, public BanditWithoutAnimator, public testing_support::GameFixture {
 protected:
  UnfitFighterTest() : testing_support::GameFixture(Root()) {}
  void SetUp() override { LogInAndStartNewGame(); }

  void EnterTheFirstBattleMap() {
    Manager->Data->WarMapLayer = 0;
    Manager->GoToNextWarLevelMap();
    RunUntilMapReady();
    ASSERT_EQ(Manager->Data->MapKey, "war_001");
  }
  int ErrorsNamingTheBandit() const {
    int count = 0;
    for (const auto& line : Log.Lines()) {
      if (line.Level == engine::LogLevel::Error && line.Text.find("Role_Bandit") != std::string::npos) ++count;
    }
    return count;
  }
};

}  // namespace

TEST_F(UnfitFighterTest, AFighterThatCannotFightIsLeftOffTheMapWithOneErrorAndTheMapClears) {
  EnterTheFirstBattleMap();
  EXPECT_EQ(Manager->AllRole_Dic.Count(), 1u) << "war_001 holds bandits only: the hero stands alone";
  RunFrames(2);
  EXPECT_TRUE(Manager->Data->WarMapCleared) << "nothing is left that could never be defeated";
  EXPECT_EQ(ErrorsNamingTheBandit(), 1);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "Animator: none"));
  Manager->ChangeMap("home", "PlayerInitialPosition");
  RunUntilMapReady();
  EnterTheFirstBattleMap();
  EXPECT_EQ(ErrorsNamingTheBandit(), 1) << "once per run, not once per visit";
}
