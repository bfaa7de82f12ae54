/*
 * Checks the grid of points that a placer fills and how they map to the world around its marker. A
 * placer walks its node list in order, one node per placed object; Place puts X in front of the
 * marker and PlaceBehind puts it behind, and both advance the same count.
 */
#include <gtest/gtest.h>

#include "game/world/RolePlacer.h"
#include "tests/game/world/WorldFixture.h"

using game::RolePlacer;

namespace {

class RolePlacerTest : public testing::Test, public testing_support::WorldFixture {
 protected:
  RolePlacer& MakeMarker(engine::Vector3 position, engine::Vector3 euler) {
    game::MyObject* marker = Loader->Get("Marker");
    marker->GetTransform().SetPosition(position);
    marker->GetTransform().SetLocalEulerAngles(euler);
    marker->GetGameObject().SetActive(true);
    return *marker->GetGameObject().GetComponent<RolePlacer>();
  }
};

}  // namespace

TEST(RolePlacerGrid, RingsCoverTheWholeGridInTheDocumentedOrder) {
  RolePlacer placer;
  const auto& nodes = placer.NodeList();
  // X runs from 0 to 19 and Y from -19 to 19, so 20 times 39 gives 780.
  ASSERT_EQ(nodes.size(), 780u);
  // Ring n starts with the row Y = -n from X = 0 to n, goes up the column X = n, and ends with the
  // row Y = n.
  const std::pair<int, int> first[] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {0, 1}, {1, 1}, {0, -2}, {1, -2},
                                       {2, -2}, {2, -1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, -3}};
  for (std::size_t i = 0; i < std::size(first); ++i) {
    EXPECT_EQ(nodes[i].X, first[i].first) << i;
    EXPECT_EQ(nodes[i].Y, first[i].second) << i;
  }
  EXPECT_EQ(nodes.back().X, 19);
  EXPECT_EQ(nodes.back().Y, 19);
}

TEST_F(RolePlacerTest, FightersStandInFormationInFrontOfTheMarker) {
  // The marker faces +x, so its right is -z and its left is +z.
  RolePlacer& placer = MakeMarker({10, 1, 0}, {0, 90, 0});
  // Points are 2 apart and 0.2 above the marker. Node (1, -1) is one step forward, x = 12, and one
  // step left, z = 2.
  const engine::Vector3 expected[] = {{10, 1.2f, 0}, {10, 1.2f, 2}, {12, 1.2f, 2}, {12, 1.2f, 0}};
  for (const engine::Vector3& position : expected) {
    game::MyObject* fighter = Loader->Get("Tree");
    placer.Place(*fighter);
    EXPECT_NEAR(fighter->GetTransform().Position().x, position.x, 1e-4f);
    EXPECT_NEAR(fighter->GetTransform().Position().y, position.y, 1e-4f);
    EXPECT_NEAR(fighter->GetTransform().Position().z, position.z, 1e-4f);
    EXPECT_NEAR(fighter->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  }
  EXPECT_EQ(placer.PlacedCount(), 4);
  EXPECT_EQ(placer.ResetCount(), &placer);
  EXPECT_EQ(placer.PlacedCount(), 0);
}

TEST_F(RolePlacerTest, FollowersGoOnTheSameGridMirroredBehindTheMarker) {
  // The marker faces +x: behind it is -x, its left +z.
  RolePlacer& placer = MakeMarker({10, 1, 0}, {0, 90, 0});
  placer.Place(*Loader->Get("Tree"));  // the leader on the first point
  // The leader used node 0, so followers start at node 1. X is mirrored but Y is not: node (1, -1)
  // gives x = 8 and z = 2.
  const engine::Vector3 expected[] = {{10, 1.2f, 2}, {8, 1.2f, 2}, {8, 1.2f, 0}, {10, 1.2f, -2}};
  for (const engine::Vector3& position : expected) {
    game::MyObject* follower = Loader->Get("Tree");
    placer.PlaceBehind(*follower);
    EXPECT_NEAR(glm::distance(follower->GetTransform().Position(), position), 0.0f, 1e-4f)
        << follower->GetTransform().Position().x << ", " << follower->GetTransform().Position().z;
    EXPECT_NEAR(follower->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f) << "facing the way the marker faces";
  }
  EXPECT_EQ(placer.PlacedCount(), 5);
}

TEST_F(RolePlacerTest, TwoPlacersKeepSeparateCounts) {
  RolePlacer& heroes = MakeMarker({0, 0, 0}, {0, 0, 0});
  RolePlacer& enemies = MakeMarker({0, 0, 50}, {0, 180, 0});
  heroes.Place(*Loader->Get("Tree"));
  heroes.Place(*Loader->Get("Tree"));
  game::MyObject* enemy = Loader->Get("Tree");
  enemies.Place(*enemy);
  EXPECT_EQ(heroes.PlacedCount(), 2);
  EXPECT_EQ(enemies.PlacedCount(), 1);
  // With a shared count the enemy would get the third node, (1, -1), and stand at z = 48.
  EXPECT_NEAR(enemy->GetTransform().Position().z, 50.0f, 1e-4f) << "the first point of its own grid";
}
