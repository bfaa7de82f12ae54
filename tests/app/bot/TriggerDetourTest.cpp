#include "app/bot/TriggerDetour.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

struct Walk {
  bool Arrived = false;
  float StartDistance = 1e9f;  // from the nearest exit, where the walk began
  float ClosestToExits = 1e9f;
};

// Walks the hero in small steps along the detour's answer, as the stick would, and keeps how
// close he came to any of the exits he was told to keep clear of.
Walk WalkThrough(Vector3 hero, Vector3 target, const std::vector<Vector3>& exits) {
  TriggerDetour detour;
  for (const Vector3& exit : exits) detour.Avoid(exit);
  Walk walk;
  for (int step = 0; step < 2000; ++step) {
    for (const Vector3& exit : exits) {
      walk.ClosestToExits = std::min(walk.ClosestToExits, glm::length(Vector2(exit.x - hero.x, exit.z - hero.z)));
    }
    if (step == 0) walk.StartDistance = walk.ClosestToExits;
    if (glm::length(Vector2(target.x - hero.x, target.z - hero.z)) < 0.2f) {
      walk.Arrived = true;
      break;
    }
    const Vector2 way = detour.Way(hero, target);
    hero += Vector3(way.x, 0.0f, way.y) * 0.05f;
  }
  return walk;
}

struct DetourCase {
  const char* Name;
  Vector3 Hero;
  Vector3 Target;
  std::vector<Vector3> Exits;
};

class TriggerDetourWalkTest : public ::testing::TestWithParam<DetourCase> {};

TEST_P(TriggerDetourWalkTest, ReachesTheTargetWithoutEnteringAnExitOnTheWay) {
  const DetourCase& c = GetParam();
  const Walk walk = WalkThrough(c.Hero, c.Target, c.Exits);
  EXPECT_TRUE(walk.Arrived);
  // A hero who starts close to an exit only moves away from it.
  EXPECT_GT(walk.ClosestToExits, std::min(walk.StartDistance - 0.01f, TriggerDetour::KeepOut * 0.8f));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TriggerDetourWalkTest,
    ::testing::Values(DetourCase{"ExitRightOnTheLine", {0, 0, 0}, {12, 0, 0}, {{6, 0, 0}}},
                      DetourCase{"ExitJustOffTheLine", {0, 0, 0}, {12, 0, 0}, {{6, 0, 1.5f}}},
                      DetourCase{"TwoExitsOnOppositeSides", {0, 0, 0}, {16, 0, 0}, {{5, 0, 1.0f}, {11, 0, -1.0f}}},
                      DetourCase{"ExitBesideTheStart", {0, 0, 0}, {10, 0, 5}, {{0.5f, 0, 2.0f}}}),
    [](const ::testing::TestParamInfo<DetourCase>& layout) { return std::string(layout.param.Name); });

TEST(TriggerDetourTest, AWalkToAnExitGoesStraightIntoIt) {
  TriggerDetour detour;
  detour.Avoid({10, 0, 0});
  const Vector2 way = detour.Way({0, 0, 0}, {10, 0, 0});
  EXPECT_NEAR(way.x, 1.0f, 1e-5f);
  EXPECT_NEAR(way.y, 0.0f, 1e-5f);
}

TEST(TriggerDetourTest, ExitsFarFromTheLineOrBehindLeaveTheWayStraight) {
  TriggerDetour detour;
  detour.Avoid({5, 0, 20});
  detour.Avoid({-6, 0, 0});
  const Vector2 way = detour.Way({0, 0, 0}, {10, 0, 0});
  EXPECT_NEAR(way.x, 1.0f, 1e-5f);
  EXPECT_NEAR(way.y, 0.0f, 1e-5f);
  EXPECT_EQ(detour.Way({1, 0, 1}, {1, 0, 1}), Vector2(0.0f)) << "standing on the target";
}

TEST(TriggerDetourTest, KeepsNoMoreExitsThanItHasRoomFor) {
  TriggerDetour detour;
  for (int i = 0; i < TriggerDetour::MaxExits + 3; ++i) detour.Avoid({static_cast<float>(i), 0, 0});
  EXPECT_EQ(detour.Count(), TriggerDetour::MaxExits);
  detour.Clear();
  EXPECT_EQ(detour.Count(), 0);
}

}  // namespace
}  // namespace app
