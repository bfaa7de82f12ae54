// The fighters' ground query (the map's static pieces under a spot) answers as the ground ray
// through Bullet's broad phase answers, all over every shipped map: on open ground, on props,
// beside walls and off the map's edge, from above the ground and from inside a slab.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/MapChange.h"
#include "game/roles/Walker.h"
#include "tests/game/core/GameFixture.h"

namespace {


struct Area {
  float MinX = 1e9f, MinZ = 1e9f, MaxX = -1e9f, MaxZ = -1e9f;
};

// The spread of the map's pieces, a few units wider so the edges and what lies past them count.
Area AreaOfColliders(const engine::Scene& scene) {
  Area area;
  std::vector<engine::physics::Collider*> colliders;
  for (const auto& root : scene.Roots()) root->GetComponentsInChildren(colliders);
  for (const engine::physics::Collider* collider : colliders) {
    const engine::Vector3 at = collider->GetGameObject().GetTransform().Position();
    area = {std::min(area.MinX, at.x), std::min(area.MinZ, at.z), std::max(area.MaxX, at.x), std::max(area.MaxZ, at.z)};
  }
  constexpr float Margin = 6.0f;
  return {area.MinX - Margin, area.MinZ - Margin, area.MaxX + Margin, area.MaxZ + Margin};
}

// Made before the game, so every piece of every map joins it, and gone after it.
struct WithPhysics {
  engine::physics::PhysicsWorld World;
};

class GroundBelowOnMapsTest : public testing::TestWithParam<int>, public WithPhysics, public testing_support::GameFixture {};

TEST_P(GroundBelowOnMapsTest, AnswersAsTheGroundRayEverywhere) {
  LogInAndStartNewGame();
  const int layer = GetParam();
  if (layer > 0) {
    Manager->Data->WarMapLayer = layer;
    Manager->ChangeMap(game::MapChange::WarMapKey(layer), game::MapChange::AllyMarkerName);
    RunUntilMapReady();
  }
  RunFrames(2);
  World.SyncTransforms();
  const Area area = AreaOfColliders(App->GetScene());
  ASSERT_LT(area.MinX, area.MaxX);
  int hits = 0;
  int compared = 0;
  // An uneven step, so the spots do not line up with the pieces' edges only by luck.
  constexpr float Step = 0.73f;
  for (float x = area.MinX; x <= area.MaxX; x += Step) {
    for (float z = area.MinZ; z <= area.MaxZ; z += Step) {
      // Inside the ground slab, a fighter's snap height over open ground, and above the props.
      for (const float y : {-0.2f, game::Walker::GroundRayLift, 4.5f}) {
        const engine::Vector3 origin(x, y, z);
        const auto ray = engine::physics::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, game::Walker::GroundRayLength,
                                          game::Walker::GroundLayerMask);
        const auto ground = engine::physics::Physics::GroundBelow(origin, game::Walker::GroundRayLength, game::Walker::GroundLayerMask);
        ++compared;
        ASSERT_EQ(ray.has_value(), ground.has_value()) << "at " << x << ", " << y << ", " << z;
        if (!ray) continue;
        ++hits;
        ASSERT_EQ(ray->Point, ground->Point) << "at " << x << ", " << y << ", " << z << ": "
                                             << ray->HitCollider->GetGameObject().Name() << " / "
                                             << ground->HitCollider->GetGameObject().Name() << " "
                                             << ray->Point.y << " " << ground->Point.y;
        ASSERT_EQ(ray->Distance, ground->Distance) << "at " << x << ", " << y << ", " << z;
        ASSERT_EQ(ray->Normal, ground->Normal) << "at " << x << ", " << y << ", " << z;
      }
    }
  }
  // The map has ground under most of it, and open edges past it.
  EXPECT_GT(hits, compared / 3);
  EXPECT_LT(hits, compared);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedMap, GroundBelowOnMapsTest, testing::Range(0, 11),
                         [](const testing::TestParamInfo<int>& testInfo) {
                           return testInfo.param == 0 ? std::string("home") : game::MapChange::WarMapKey(testInfo.param);
                         });

}  // namespace
