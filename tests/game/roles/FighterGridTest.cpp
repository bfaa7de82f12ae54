#include "game/roles/FighterGrid.h"

#include <memory>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game/roles/Role_HumanLike.h"
#include "tests/game/roles/RolesFixture.h"

namespace roles_testing {
namespace {

using Identity = game::RoleData::IdentityType;

struct Layout {
  const char* Name;
  // Fighters are placed on whole-unit spots in this box, so many distances tie.
  float Width;
  float Depth;
  int Fighters;
};

// The grid's answers against the plain walk over every fighter, which is what the table form of
// the searches must keep giving.
class FighterGridSearch : public RolesFixture, public ::testing::WithParamInterface<Layout> {
 protected:
  void SpawnLayout(unsigned seed) {
    std::mt19937 random(seed);
    const Layout& layout = GetParam();
    std::uniform_int_distribution<int> x(0, static_cast<int>(layout.Width));
    std::uniform_int_distribution<int> z(0, static_cast<int>(layout.Depth));
    std::uniform_int_distribution<int> yaw(0, 7);
    for (int i = 0; i < layout.Fighters; ++i) {
      const bool enemy = i % 2 == 1;
      FighterSetup setup{enemy ? "Role_Bandit" : "Role_Militia", enemy ? "Bandit" : "Militia", 1,
                         enemy ? Identity::Enemy : Identity::Ally, 1, 1,
                         {static_cast<float>(x(random)), 0.0f, static_cast<float>(z(random))},
                         static_cast<float>(yaw(random)) * 45.0f};
      Fighters.push_back(&Spawn(setup));
    }
    // Some have fallen, one has left the map: neither is anybody's target.
    Fighters[3]->TheRoleData->HP = 0;
    Fighters[5]->ResetState();
  }

  // Moves every fighter by less than the grid's margin on each axis.
  void Jostle(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> step(-game::FighterGrid::Margin * 0.7f, game::FighterGrid::Margin * 0.7f);
    for (game::Role* fighter : Fighters) {
      engine::Transform& transform = fighter->GetTransform();
      transform.SetPosition(transform.Position() + engine::Vector3(step(random), step(random), step(random)));
    }
  }

  void ExpectNearestAsTheWalk() {
    for (game::Role* fighter : Fighters) {
      EXPECT_EQ(fighter->FindNearestEnemy(Front.Roles()), fighter->FindNearestEnemy(Fighters)) << fighter->RoleID();
    }
  }

  std::vector<game::Role*> Fighters;
};

TEST_P(FighterGridSearch, NearestEnemyIsTheWalksAnswerTiesIncluded) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SpawnLayout(seed);
    ExpectNearestAsTheWalk();
    for (game::Role* fighter : Fighters) fighter->ResetState();
    Front.Table.Clear();
    Fighters.clear();
  }
}

TEST_P(FighterGridSearch, FightersMovedWithinTheFrameOrLeavingTheTableAreSeenAtOnce) {
  SpawnLayout(7);
  ExpectNearestAsTheWalk();  // builds the grid for this frame
  Jostle(11);
  ExpectNearestAsTheWalk();
  game::Role* gone = Fighters[1]->FindNearestEnemy(Front.Roles());
  ASSERT_NE(gone, nullptr);
  Front.Table.Remove(gone->RoleID());
  std::erase(Fighters, gone);
  ExpectNearestAsTheWalk();
  EXPECT_NE(Fighters[0]->FindNearestEnemy(Front.Roles()), gone);
}

TEST_P(FighterGridSearch, ASwingReachesExactlyTheHostileFightersInItsReachAndCone) {
  SpawnLayout(5);
  Fighters[0]->FindNearestEnemy(Front.Roles());  // builds the grid for this frame
  Jostle(13);
  for (game::Role* attacker : Fighters) {
    auto& swinging = static_cast<game::Role_HumanLike&>(*attacker);
    if (swinging.TheRoleData == nullptr) continue;
    for (game::Role* fighter : Fighters) fighter->AttackedDataList.clear();
    swinging.AnimationEvent_Attack_01();
    const float reach = swinging.TheRoleData->SwordData().AttackDistance;
    std::set<game::Role*> expected;
    std::set<game::Role*> hit;
    for (game::Role* target : Fighters) {
      if (target == attacker) continue;
      if (attacker->Distance(*target) < reach &&
          attacker->AngleWithForward(target->GetTransform().Position()) < game::Role_HumanLike::Attack01Cone &&
          attacker->IsAttackTarget(*target)) {
        expected.insert(target);
      }
      if (!target->AttackedDataList.empty()) hit.insert(target);
    }
    EXPECT_EQ(hit, expected) << attacker->RoleID();
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FighterGridSearch,
                         ::testing::Values(Layout{"Crowd", 8.0f, 8.0f, 40}, Layout{"Field", 60.0f, 40.0f, 40},
                                           Layout{"Line", 300.0f, 0.0f, 30},
                                           Layout{"FarApart", 5000.0f, 3000.0f, 24}),
                         [](const auto& param) { return std::string(param.param.Name); });

using FighterGridPlaces = RolesFixture;

TEST_F(FighterGridPlaces, AFighterOffTheTableSearchesFromWhereItStands) {
  game::Role& outsider = Spawn({"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, {500, 0, 500}, 0});
  game::Role& nearOne = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {10, 0, 10}, 0});
  game::Role& farOne = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {0, 0, 0}, 0});
  Front.Table.Remove(outsider.RoleID());
  EXPECT_EQ(outsider.FindNearestEnemy(Front.Roles()), &nearOne);
  outsider.GetTransform().SetPosition({-400, 0, -400});
  EXPECT_EQ(outsider.FindNearestEnemy(Front.Roles()), &farOne);
  // Set up in the same frame, after the search above: found at once.
  game::Role& newcomer = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {-399, 0, -400}, 0});
  EXPECT_EQ(outsider.FindNearestEnemy(Front.Roles()), &newcomer);
  // A fighter reset and set up again on the other side changes sides in the grid too.
  newcomer.ResetState();
  newcomer.Init(std::make_shared<game::RoleData>("Militia", 1, Identity::Ally, 1, 1), newcomer.RoleID());
  EXPECT_EQ(outsider.FindNearestEnemy(Front.Roles()), &farOne);
  EXPECT_EQ(newcomer.FindNearestEnemy(Front.Roles()), &farOne);
}

// Knock-back or a teleport moves a fighter far within a frame, after the grid was built for
// that frame: every search after the move answers as the walk over the table does.
struct FarMove {
  const char* Name;
  int Mover;  // index into the three fighters below
  engine::Vector3 To;
};

class FighterGridFarMove : public RolesFixture, public ::testing::WithParamInterface<FarMove> {};

TEST_P(FighterGridFarMove, ASearchAfterAFighterMovedFarAnswersFromWhereItNowStands) {
  std::vector<game::Role*> fighters{&Spawn({"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, {0, 0, 0}, 0}),
                                    &Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {6, 0, 0}, 0}),
                                    &Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {40, 0, 30}, 0})};
  ASSERT_EQ(fighters[0]->FindNearestEnemy(Front.Roles()), fighters[1]) << "builds the grid for this frame";
  fighters[static_cast<std::size_t>(GetParam().Mover)]->GetTransform().SetPosition(GetParam().To);
  for (game::Role* fighter : fighters) {
    EXPECT_EQ(fighter->FindNearestEnemy(Front.Roles()), fighter->FindNearestEnemy(fighters)) << fighter->RoleID();
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, FighterGridFarMove,
                         ::testing::Values(FarMove{"FarEnemyTeleportsNextToTheAlly", 2, {-1, 0, 0}},
                                           FarMove{"NearEnemyKnockedFarAway", 1, {80, 0, 60}},
                                           FarMove{"AllyTeleportsNextToTheFarEnemy", 0, {39, 0, 31}},
                                           FarMove{"EnemyMovedJustPastTheMargin", 2, {3.5f, 0, 0}}),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace roles_testing
