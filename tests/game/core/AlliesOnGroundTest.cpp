// A party larger than the ground behind the hero: on every battle map each of 800 allies comes
// down on the map's ground, none in the air past its edge nor inside a wall or prop, and the
// grid's limit still refuses the ones past its last point with the tip, yet enters them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/MapChange.h"
#include "game/roles/Walker.h"
#include "tests/game/core/GameFixture.h"

namespace {

using Identity = game::RoleData::IdentityType;

constexpr int PartySize = 800;

class AlliesOnGroundTest : public testing::TestWithParam<int>, public testing_support::GameFixture {
 protected:
  AlliesOnGroundTest() : GameFixture(WithBodies{}) {}
};

// Where an ally stands, and whether the map's ground is right under its feet.
testing::AssertionResult OnGround(const game::Role& ally) {
  const engine::Vector3 at = ally.GetTransform().Position();
  const auto ground = engine::physics::Physics::GroundBelow(at + engine::math::Up * game::Walker::GroundRayLift, 3.0f,
                                                            game::Walker::GroundLayerMask);
  if (!ground) return testing::AssertionFailure() << "no ground under " << at.x << ", " << at.y << ", " << at.z;
  const float above = at.y - ground->Point.y;
  if (above < -0.05f || above > 0.5f) {
    return testing::AssertionFailure() << "at " << at.x << ", " << at.y << ", " << at.z << ": " << above
                                       << " above " << ground->HitCollider->GetGameObject().Name();
  }
  return testing::AssertionSuccess();
}

TEST_P(AlliesOnGroundTest, EveryAllyStandsOnTheMapsGround) {
  LogInAndStartNewGame();
  for (int i = 0; i < PartySize; ++i) {
    Manager->Data->AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 1, Identity::Ally, 1, 1));
  }
  const int layer = GetParam();
  Manager->Data->WarMapLayer = layer;
  Manager->ChangeMap(game::MapChange::WarMapKey(layer), game::MapChange::AllyMarkerName);
  RunUntilMapReady();
  // Past the grid's 780 points (the hero has the first) the tip tells; every ally still enters.
  EXPECT_NE(std::find(Tips.begin(), Tips.end(), "人员数量超出上限，最多支持780人出战"), Tips.end());
  for (const int frames : {0, 20}) {
    RunFrames(frames);
    int allies = 0;
    int astray = 0;
    for (const auto& [id, role] : Manager->AllRole_Dic) {
      if (role->TheRoleData->TheIdentityType != Identity::Ally) continue;
      ++allies;
      const testing::AssertionResult standing = OnGround(*role);
      if (!standing && ++astray <= 5) ADD_FAILURE() << "ally " << id << " after " << frames << " frames: " << standing.message();
    }
    EXPECT_EQ(allies, PartySize);
    EXPECT_EQ(astray, 0) << "after " << frames << " frames";
  }
}

INSTANTIATE_TEST_SUITE_P(BattleMaps, AlliesOnGroundTest, testing::Range(1, 11),
                         [](const testing::TestParamInfo<int>& map) { return "war_" + std::to_string(map.param); });

}  // namespace
