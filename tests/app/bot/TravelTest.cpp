// Travel on a small scene: the walk reaches its spot, takes only the exit it means to, goes
// through the gate in front of an exit, and a panel left open over the controls is closed first.
#include "app/bot/Travel.h"

#include "app/bot/ExitWalk.h"

#include <gtest/gtest.h>

#include "tests/app/bot/BotScene.h"

namespace bot_test {
namespace {

struct WalkCase {
  const char* Name;
  Vector3 Start;
  Vector3 Target;
  std::vector<std::pair<Vector3, std::string>> Exits;
  const char* Taking;  // the exit the walk means to take, or nullptr for a spot on the ground
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.Name; }

class TravelWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(TravelWalk, ReachesItsSpotAndTakesNoExitItDidNotMeanTo) {
  const WalkCase& walk = GetParam();
  BotScene scene;
  scene.PlaceHero(walk.Start);
  for (const auto& [at, key] : walk.Exits) scene.AddExit(at, key);
  app::Travel travel;
  travel.Restart();
  bool arrived = false;
  scene.RunUntil(
      3000,
      [&] {
        arrived = walk.Taking != nullptr ? travel.WalkToExit(scene.View, scene.Hand, walk.Target)
                                         : travel.WalkTo(scene.View, scene.Hand, walk.Target, 0.3f);
      },
      [&] { return arrived || !scene.ExitsTaken.empty(); });
  if (walk.Taking == nullptr) {
    EXPECT_TRUE(arrived) << "the hero stands at (" << scene.View.Hero->Position.x << ", " << scene.View.Hero->Position.z << ")";
    EXPECT_TRUE(scene.ExitsTaken.empty()) << "walked into the exit to " << scene.ExitsTaken.front();
  } else {
    ASSERT_EQ(scene.ExitsTaken.size(), 1u);
    EXPECT_EQ(scene.ExitsTaken.front(), walk.Taking);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TravelWalk,
    testing::Values(WalkCase{"OpenGround", {0, 0, 0}, {10, 0, 0}, {}, nullptr},
                    WalkCase{"ExitRightOnTheLine", {0, 0, 0}, {12, 0, 0}, {{{6, 0, 0}, "war"}}, nullptr},
                    WalkCase{"ExitsOnBothSidesOfTheLine", {0, 0, 0}, {12, 0, 0}, {{{5, 0, 1.5f}, "war"}, {{8, 0, -1.5f}, "home"}}, nullptr},
                    WalkCase{"StartingBesideAnExit", {0, 0, 1.5f}, {0, 0, 12}, {{{0, 0, 0}, "home"}}, nullptr},
                    WalkCase{"TheExitItMeansPastAnother", {0, 0, 0}, {14, 0, 0}, {{{7, 0, 0}, "home"}, {{14, 0, 0}, "war"}}, "war"}),
    [](const testing::TestParamInfo<WalkCase>& c) { return std::string(c.param.Name); });

TEST(Travel, APanelLeftOpenOverTheControlsIsClosedThenTheWalkGoesOn) {
  BotScene scene;
  scene.PlaceHero({0, 0, 0});
  scene.ShowPanel(Panel::AllyList);  // left open when the hero fell while healing
  app::Travel travel;
  travel.Restart();
  bool arrived = false;
  ASSERT_TRUE(scene.RunUntil(1200, [&] { arrived = travel.WalkTo(scene.View, scene.Hand, {6, 0, 0}, 0.3f); }, [&] { return arrived; }));
  ASSERT_FALSE(scene.Taps.empty());
  EXPECT_EQ(scene.Taps.front(), CloseButtonOf(Panel::AllyList));
}

TEST(Travel, LinesUpInFrontOfAGateBeforeWalkingThroughItToTheExit) {
  BotScene scene;
  // The exit lies behind a gate in a wall along x = 10; the hero starts off to the side.
  scene.PlaceHero({0, 0, 8});
  scene.AddExit({14, 0, 0}, "war");
  *scene.View.Gates.Add() = Vector3(10, 0, 0);
  app::Travel travel;
  travel.Restart();
  float farthestOffLine = 0.0f;
  scene.RunUntil(
      3000,
      [&] {
        travel.WalkToExit(scene.View, scene.Hand, {14, 0, 0});
        // Past the wall's line, the hero must be in the gate's opening (|z| small).
        if (scene.View.Hero->Position.x > 10.0f) farthestOffLine = std::max(farthestOffLine, std::abs(scene.View.Hero->Position.z));
      },
      [&] { return !scene.ExitsTaken.empty(); });
  ASSERT_EQ(scene.ExitsTaken.size(), 1u);
  EXPECT_EQ(scene.ExitsTaken.front(), "war");
  EXPECT_LT(farthestOffLine, 0.6f) << "the hero went past the wall's line away from the gate";
}

TEST(Travel, ASpotInFrontOfTheGateThatSomethingStandsOnIsGivenUpAndTheExitStillTaken) {
  BotScene scene;
  // A throne right in front of the gate covers the spot where the hero would line up; the
  // wall either side of the gate is solid too.
  scene.PlaceHero({0, 0, 0});
  scene.AddExit({0, 0, 17}, "war");
  *scene.View.Gates.Add() = Vector3(0, 0, 15);
  scene.AddBlock({-2.1f, 9.5f}, {2.1f, 13.5f});
  scene.AddBlock({-30.0f, 14.5f}, {-3.6f, 15.5f});
  scene.AddBlock({3.6f, 14.5f}, {30.0f, 15.5f});
  app::Travel travel;
  travel.Restart();
  scene.RunUntil(6000, [&] { travel.WalkToExit(scene.View, scene.Hand, {0, 0, 17}); }, [&] { return !scene.ExitsTaken.empty(); });
  ASSERT_EQ(scene.ExitsTaken.size(), 1u) << "the hero stands at (" << scene.View.Hero->Position.x << ", " << scene.View.Hero->Position.z << ")";
  EXPECT_EQ(scene.ExitsTaken.front(), "war");
}

TEST(Travel, AHeroHeldUpStepsAsideInsteadOfPushingForEver) {
  BotScene scene;
  scene.PlaceHero({0, 0, 0});
  app::Travel travel;
  travel.Restart();
  // A wall: the scene gives the hero back his place for the first 200 frames.
  bool turned = false;
  for (int frame = 0; frame < 400 && !turned; ++frame) {
    const Vector3 held = scene.View.Hero->Position;
    travel.WalkTo(scene.View, scene.Hand, {10, 0, 0}, 0.3f);
    scene.Frame();
    const Vector3 moved = scene.View.Hero->Position - held;
    if (frame > 5 && std::abs(moved.z) > std::abs(moved.x)) turned = true;
    scene.View.Hero->Position = held;
  }
  EXPECT_TRUE(turned) << "a walk that gets no closer must try another way";
}

}  // namespace
}  // namespace bot_test

namespace bot_test {
namespace {

struct PartyCase {
  const char* Name;
  float Hero;
  std::vector<float> Allies;
  bool Weak;
};

void PrintTo(const PartyCase& c, std::ostream* out) { *out << c.Name; }

class RestRule : public testing::TestWithParam<PartyCase> {};

// Home heals the allies in full and keeps the battle progress: a weak hero or a wounded ally
// takes the party home.
TEST_P(RestRule, AWeakHeroOrAWoundedAllyTakesThePartyHome) {
  const PartyCase& party = GetParam();
  app::Sight sight;
  sight.Hero = app::Fighter{Vector3(0), party.Hero};
  for (float health : party.Allies) *sight.Allies.Add() = app::Fighter{Vector3(0), health};
  EXPECT_EQ(app::RestAtHome::PartyWeak(sight), party.Weak);
}

INSTANTIATE_TEST_SUITE_P(Parties, RestRule,
                         testing::Values(PartyCase{"AWeakHeroAlone", 0.4f, {}, true}, PartyCase{"AWellHeroAlone", 0.6f, {}, false},
                                         PartyCase{"OneWoundedAllyOfOne", 0.9f, {0.6f}, true},
                                         PartyCase{"OneWoundedAllyOfThree", 0.9f, {1.0f, 0.65f, 0.8f}, true},
                                         PartyCase{"AHeroAtHalfAndWellAllies", 0.5f, {0.7f, 0.9f}, false}),
                         [](const testing::TestParamInfo<PartyCase>& c) { return std::string(c.param.Name); });

}  // namespace
}  // namespace bot_test
