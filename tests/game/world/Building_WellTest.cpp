/*
 * Walks one sequence through the shipped well: a hero without cups gets a tip, an ally's visit
 * changes no cup count, and the hero's next visit swaps his cups for water.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/MyCommonData.h"
#include "tests/game/world/InteractableFixture.h"

using testing::ElementsAre;
using world_testing::InteractableFixture;

TEST_F(InteractableFixture, TheWellFillsTheHerosCupsAndTellsHimWhenHeHasNone) {
  game::MyInteractableObject& well = RelayOf(Piece("Well"));
  engine::physics::Collider& hero = Visitor(Identity::Player);
  well.OnTriggerEnter(hero);
  EXPECT_TRUE(Front->Calls.empty());
  EXPECT_THAT(Tips, ElementsAre("如果我有杯子可以来此装水"));
  // Cups go straight into TheBag, since the counts below are read there; the front's AddProp
  // writes to the separate Props map.
  Front->TheBag.AddPropNode(game::MyCommonData::CupPropID, 3);
  well.OnTriggerEnter(Visitor(Identity::Ally));
  EXPECT_EQ(Front->TheBag.GetPropCount(game::MyCommonData::CupPropID), 3) << "an ally's visit fills nothing";
  well.OnTriggerEnter(hero);
  EXPECT_EQ(Front->TheBag.GetPropCount(game::MyCommonData::CupPropID), 0);
  EXPECT_EQ(Front->TheBag.GetPropCount(game::MyCommonData::WaterPropID), 3);
  EXPECT_EQ(std::count(Tips.begin(), Tips.end(), "如果我有杯子可以来此装水"), 1) << "filled cups need no reminder";
}
