// The fight on a small battle map: it closes in on the nearest enemy and attacks in reach, asks
// for healing when badly hurt only when there is something to heal with (and not again at once),
// and is won only once the map counts as cleared.
#include "app/bot/Fight.h"

#include <gtest/gtest.h>

#include "tests/app/bot/BotScene.h"

namespace bot_test {
namespace {

using Progress = app::Fight::Progress;

class BattleMap : public testing::Test {
 protected:
  void SetUp() override {
    scene.View.MapKey = "war_003";
    scene.PlaceHero({0, 0, 0});
    fight.Begin();
    travel.Restart();
  }
  bool AttackTapped() const {
    for (const Vector2& tap : scene.Taps) {
      for (int index = 0; index < 3; ++index) {
        if (tap == *scene.View.ActionButtons[static_cast<std::size_t>(index)]) return true;
      }
    }
    return false;
  }
  Progress Step(bool mayHeal = false) {
    const Progress progress = fight.Step(scene.View, scene.Hand, travel, mayHeal);
    scene.Frame();
    return progress;
  }

  BotScene scene;
  app::Fight fight;
  app::Travel travel;
};

TEST_F(BattleMap, WalksToTheNearestEnemyAndAttacksInReach) {
  *scene.View.Enemies.Add() = Vector3(12, 0, 0);
  *scene.View.Enemies.Add() = Vector3(0, 0, 5);
  for (int frame = 0; frame < 200 && !AttackTapped(); ++frame) Step();
  EXPECT_TRUE(AttackTapped());
  EXPECT_LT(glm::length(scene.View.Hero->Position - Vector3(0, 0, 5)), app::Fight::SwordReach + 0.1f) << "went for the far enemy";
}

TEST_F(BattleMap, BadlyHurtItAsksForHealingOnlyWithSomethingToHealWithAndNotAgainAtOnce) {
  *scene.View.Enemies.Add() = Vector3(1, 0, 0);
  scene.View.Hero->Health = 0.2f;
  EXPECT_EQ(Step(false), Progress::Going) << "nothing in the bag: fight on";
  EXPECT_EQ(Step(true), Progress::WantsHealing);
  fight.Healed();
  for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(Step(true), Progress::Going) << "frame " << frame;
}

TEST_F(BattleMap, TheLastEnemyDownIsAWinOnlyOnceTheMapCountsAsCleared) {
  EXPECT_EQ(Step(), Progress::Going);
  EXPECT_FALSE(scene.Hand.Steering());
  scene.View.MapCleared = true;
  EXPECT_EQ(Step(), Progress::Won);
}

TEST_F(BattleMap, WithoutActionButtonsOnScreenItWalksButTapsNothing) {
  *scene.View.Enemies.Add() = Vector3(1, 0, 0);
  scene.View.ActionButtons.fill(std::nullopt);
  for (int frame = 0; frame < 60; ++frame) Step();
  EXPECT_TRUE(scene.Taps.empty());
}

}  // namespace
}  // namespace bot_test
