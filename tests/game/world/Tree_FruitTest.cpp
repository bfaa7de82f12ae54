/*
 * Checks that a fruit tree pays out once to the hero and is full again after a trip through its
 * pool. Visitors enter through the relay, the front counts the props, and the two child objects
 * show the tree's state.
 */
#include <gtest/gtest.h>

#include "game/world/Tree_Fruit.h"
#include "tests/game/world/InteractableFixture.h"

using world_testing::InteractableFixture;

namespace {

// Both children are checked, because a tree showing the two looks at once would be wrong too.
bool ShowsFruit(const game::Tree_Fruit& tree) {
  return tree.tree_HaveFruit->ActiveSelf() && !tree.tree_NoFruit->ActiveSelf();
}

}  // namespace

TEST_F(InteractableFixture, TheHeroPicksEveryFruitOnceAndTheTreeIsFullAgainWhenItsMapIsLeft) {
  game::MyObject& piece = Piece("Tree_Fruit");
  auto& tree = *piece.GetComponent<game::Tree_Fruit>();
  game::MyInteractableObject& relay = RelayOf(piece);
  EXPECT_TRUE(ShowsFruit(tree));
  relay.OnTriggerEnter(Visitor(Identity::Ally));
  EXPECT_EQ(Front->PropCount(game::Tree_Fruit::FruitPropID), 0) << "only the hero picks";
  engine::physics::Collider& hero = Visitor(Identity::Player);
  relay.OnTriggerEnter(hero);
  relay.OnTriggerEnter(hero);
  EXPECT_EQ(Front->PropCount(game::Tree_Fruit::FruitPropID), 5) << "a picked tree gives nothing more";
  EXPECT_FALSE(ShowsFruit(tree));
  // The references stay valid, since releasing pools the tree and does not destroy it.
  piece.Release_MyObject();
  game::MyObject& again = Piece("Tree_Fruit");
  ASSERT_EQ(&again, &piece) << "the pool hands the same tree back";
  EXPECT_TRUE(ShowsFruit(tree));
  RelayOf(again).OnTriggerEnter(hero);
  // The front keeps its count across the release, so the second harvest brings 5 + 5 = 10.
  EXPECT_EQ(Front->PropCount(game::Tree_Fruit::FruitPropID), 10);
}
