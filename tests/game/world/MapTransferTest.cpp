/*
 * Checks how map exits turn trigger callbacks into map change requests on the front. Each test
 * takes an exit piece, sends visitors through its relay and compares the recorded calls, so no
 * physics step has to produce the contact.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/MapTransfer.h"
#include "tests/game/world/InteractableFixture.h"

using testing::ElementsAre;
using world_testing::InteractableFixture;

TEST_F(InteractableFixture, StandingInAnExitAsksForItsMapAtEveryStepAndOnlyForTheHero) {
  game::MyInteractableObject& home = RelayOf(Piece("Exit_Home"));
  game::MyInteractableObject& war = RelayOf(Piece("Exit_War"));
  // The other sides go first: a call they caused would be an extra entry and break the exact list
  // below.
  for (Identity passerBy : {Identity::Ally, Identity::Enemy}) {
    home.OnTriggerStay(Visitor(passerBy));
    war.OnTriggerStay(Visitor(passerBy));
  }
  engine::physics::Collider& hero = Visitor(Identity::Player);
  home.OnTriggerEnter(hero);  // entering alone starts nothing: the exit listens to staying
  home.OnTriggerStay(hero);
  war.OnTriggerStay(hero);
  war.OnTriggerStay(hero);
  EXPECT_THAT(Front->Calls,
              ElementsAre("ChangeMap home PlayerInitialPosition", "GoToNextWarLevelMap", "GoToNextWarLevelMap"));
}

TEST_F(InteractableFixture, AnExitWithAnEmptyKeyNeverReacts) {
  game::MyObject& exit = Piece("Exit_Home");
  // Piece has already run Start, so the cleared key works only if the exit looks at it when the
  // trigger arrives.
  exit.GetComponent<game::MapTransfer>()->mapKey.clear();
  RelayOf(exit).OnTriggerStay(Visitor(Identity::Player));
  EXPECT_TRUE(Front->Calls.empty());
}

TEST_F(InteractableFixture, AnExitListensOnlyWhileEnabled) {
  game::MyObject& exit = Piece("Exit_War");
  game::MyInteractableObject& relay = RelayOf(exit);
  exit.GetComponent<game::MapTransfer>()->SetEnabled(false);
  relay.OnTriggerStay(Visitor(Identity::Player));
  EXPECT_TRUE(Front->Calls.empty());
  // Enabling must restore exactly one subscription; with two, this single stay would be recorded
  // twice.
  exit.GetComponent<game::MapTransfer>()->SetEnabled(true);
  relay.OnTriggerStay(Visitor(Identity::Player));
  EXPECT_THAT(Front->Calls, ElementsAre("GoToNextWarLevelMap")) << "subscribed once again, not twice";
}
