/*
 * Sends the hero and an ally into the well's trigger, first without cups and then with three, and
 * reads the recorded calls and tips. Both lists build up through the test, so the order of visits
 * matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  Front->Props[game::MyCommonData::CupPropID] = 3;
  well.OnTriggerEnter(Visitor(Identity::Ally));
  EXPECT_TRUE(Front->Calls.empty()) << "an ally's visit fills nothing";
  well.OnTriggerEnter(hero);
  EXPECT_THAT(Front->Calls, ElementsAre("FillWater"));
  // Still the tip from the first visit; filling cups adds none.
  EXPECT_EQ(Tips.size(), 1u);
}
