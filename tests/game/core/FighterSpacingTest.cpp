#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "game/core/MapChange.h"
#include "game/world/MyMapHandler.h"
#include "tests/game/core/GameFixture.h"

// Fighters on a shipped battle map with bodies that collide and animators that play: where the
// map change sets them down, and how near they come while they fight.
namespace {

using Identity = game::RoleData::IdentityType;
using game::MapChange;

// Two capsules of the fighters' radius (0.45) touch at 0.9 between their centres.
constexpr float BodiesTouch = 0.9f;

float GroundDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class FighterSpacingTest : public testing::Test, public testing_support::GameFixture {
 protected:
  FighterSpacingTest() : GameFixture(WithBodies{}) {}
  void SetUp() override { LogInAndStartNewGame(); }

  void HireAndGoToWar(int allies) {
    for (int i = 0; i < allies; ++i) {
      Manager->Data->AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 1, Identity::Ally, 1, 1));
    }
    Manager->GoToNextWarLevelMap();
    RunUntilMapReady();
  }
  const engine::Transform& Marker(const char* name) {
    return game::MyMapHandler::Instance->FindChildObject(name)->GetTransform();
  }

  // Over a fight: how near two living fighters came, and for how many frames in a row one pair
  // stayed pressed into each other (a dash may hit a body hard; the push must win at once).
  struct Nearness {
    float Closest = std::numeric_limits<float>::max();
    int LongestPress = 0;
    std::map<std::pair<int, int>, int> pressing;
  };
  void Measure(Nearness& nearness) {
    std::map<std::pair<int, int>, int> pressing;
    for (const auto& [idA, a] : Manager->AllRole_Dic) {
      for (const auto& [idB, b] : Manager->AllRole_Dic) {
        if (idB <= idA || a->TheRoleData->HP <= 0 || b->TheRoleData->HP <= 0) continue;
        const float distance = GroundDistance(a->GetTransform().Position(), b->GetTransform().Position());
        nearness.Closest = std::min(nearness.Closest, distance);
        if (distance >= BodiesTouch - 0.1f) continue;
        const int frames = nearness.pressing[{idA, idB}] + 1;
        pressing[{idA, idB}] = frames;
        nearness.LongestPress = std::max(nearness.LongestPress, frames);
      }
    }
    nearness.pressing = std::move(pressing);
  }
};

TEST_F(FighterSpacingTest, AlliesArriveBesideAndBehindTheHeroAndEnemiesAtTheirOwnMarker) {
  HireAndGoToWar(8);
  const engine::Vector3 hero = Hero().GetTransform().Position();
  const engine::Transform& heroMarker = Marker(MapChange::AllyMarkerName);
  const engine::Transform& enemyMarker = Marker(MapChange::EnemyMarkerName);
  int allies = 0;
  for (const auto& [id, role] : Manager->AllRole_Dic) {
    const engine::Vector3 at = role->GetTransform().Position();
    if (role->TheRoleData->TheIdentityType == Identity::Ally) {
      ++allies;
      EXPECT_LE(glm::dot(at - hero, heroMarker.Forward()), 1e-3f) << "ally " << id << " stands ahead of the hero";
      EXPECT_GE(GroundDistance(at, hero), 2.0f - 1e-3f) << "ally " << id;
    } else if (role->TheRoleData->TheIdentityType == Identity::Enemy) {
      EXPECT_LT(GroundDistance(at, enemyMarker.Position()), GroundDistance(at, hero)) << "enemy " << id;
      EXPECT_GE(GroundDistance(at, hero), 8.0f) << "enemy " << id << " spawns on the hero";
    }
  }
  EXPECT_EQ(allies, 8);
  // The grid's step leaves more than a body's width between any two fighters set down.
  for (const auto& [idA, a] : Manager->AllRole_Dic) {
    for (const auto& [idB, b] : Manager->AllRole_Dic) {
      if (idB <= idA) continue;
      EXPECT_GE(GroundDistance(a->GetTransform().Position(), b->GetTransform().Position()), 2.0f * BodiesTouch)
          << idA << " and " << idB << " arrive on top of each other";
    }
  }
}

TEST_F(FighterSpacingTest, FightersPushAgainstEachOtherInsteadOfStandingInsideOneAnother) {
  HireAndGoToWar(3);
  Nearness nearness;
  int frames = 0;
  for (; frames < 900 && Manager->AllRole_Dic.Count() > 4; ++frames) {
    RunFrames(1);
    Measure(nearness);
  }
  EXPECT_GT(frames, 120) << "the fight lasted";
  EXPECT_GE(nearness.Closest, BodiesTouch * 0.66f) << "one fighter went deep into another";
  EXPECT_LE(nearness.LongestPress, 6) << "two fighters stood inside each other for frames on end";
}

}  // namespace
