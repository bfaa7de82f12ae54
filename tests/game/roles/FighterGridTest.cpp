#include "game/roles/FighterGrid.h"

#include <limits>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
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
  // Enemies stand in the far half of the box only, as two sides facing each other do.
  bool Sides = false;
};

// The plain walk over every fighter in the table: the answer the grid's search must give.
game::Role* WalkedNearestEnemy(const game::Role& seeker, const game::RoleTable& table) {
  game::Role* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& [id, role] : table) {
    if (role == nullptr || !seeker.IsAttackTarget(*role) || role->TheRoleData->HP <= 0) continue;
    const float distance = seeker.Distance(*role);
    if (best == nullptr || distance < bestDistance) {
      best = role;
      bestDistance = distance;
    }
  }
  return best;
}

// The grid's answers against the plain walk over every fighter, on crowds drawn from the game's
// generator.
class FighterGridSearch : public RolesFixture, public ::testing::WithParamInterface<Layout> {
 protected:
  void SpawnLayout(unsigned seed) {
    engine::Random::Seed(seed);
    const Layout& layout = GetParam();
    const int width = static_cast<int>(layout.Width);
    const int depth = static_cast<int>(layout.Depth);
    for (int i = 0; i < layout.Fighters; ++i) {
      const bool enemy = i % 2 == 1;
      const int z = layout.Sides ? (enemy ? engine::Random::Range(depth / 2 + 1, depth + 1) : engine::Random::Range(0, depth / 2))
                                 : engine::Random::Range(0, depth + 1);
      FighterSetup setup{enemy ? "Role_Bandit" : "Role_Militia", enemy ? "Bandit" : "Militia", 1,
                         enemy ? Identity::Enemy : Identity::Ally, 1, 1,
                         {static_cast<float>(engine::Random::Range(0, width + 1)), 0.0f, static_cast<float>(z)},
                         static_cast<float>(engine::Random::Range(0, 8)) * 45.0f};
      Fighters.push_back(&Spawn(setup));
    }
    // Some have fallen (a quarter, drawn), one has left the map: none of them is anybody's target.
    for (game::Role* fighter : Fighters) {
      if (engine::Random::Range(0, 4) == 0) fighter->TheRoleData->HP = 0;
    }
    Fighters[3]->TheRoleData->HP = 0;
    Fighters[5]->ResetState();
  }

  // Moves every fighter by less than the grid's margin on each axis.
  void Jostle(unsigned seed) {
    engine::Random::Seed(seed);
    const float step = game::FighterGrid::Margin * 0.7f;
    for (game::Role* fighter : Fighters) {
      engine::Transform& transform = fighter->GetTransform();
      const engine::Vector3 by{engine::Random::Range(-step, step), engine::Random::Range(-step, step),
                               engine::Random::Range(-step, step)};
      transform.SetPosition(transform.Position() + by);
    }
  }

  void ExpectNearestAsTheWalk() {
    for (game::Role* fighter : Fighters) {
      EXPECT_EQ(fighter->FindNearestEnemy(Front.Roles()), WalkedNearestEnemy(*fighter, Front.Roles())) << fighter->RoleID();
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
                                           Layout{"FarApart", 5000.0f, 3000.0f, 24},
                                           Layout{"TwoSidesFacing", 30.0f, 60.0f, 300, true}),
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

// A fighter with no place on the ground (an infinite coordinate) cannot be sorted into cells: the
// search then walks the table, where the order alone ranks fighters equally far.
TEST_F(FighterGridPlaces, AFighterStandingNowhereLeavesTheAnswerToTheTableWalk) {
  constexpr float Nowhere = std::numeric_limits<float>::infinity();
  game::Role& seeker = Spawn({"Role_Militia", "Militia", 1, Identity::Ally, 1, 1, {0, 0, 0}, 0});
  game::Role& far = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {5, 0, 0}, 0});
  game::Role& near = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {0, 0, -3}, 0});
  game::Role& lost = Spawn({"Role_Bandit", "Bandit", 1, Identity::Enemy, 1, 1, {1, 0, 0}, 0});
  lost.GetTransform().SetPosition({Nowhere, 0, 0});
  EXPECT_EQ(seeker.FindNearestEnemy(Front.Roles()), &near);
  // From nowhere no enemy is nearer than another: the first living one in the table.
  seeker.GetTransform().SetPosition({0, 0, -Nowhere});
  lost.GetTransform().SetPosition({1, 0, 0});
  far.TheRoleData->HP = 0;
  EXPECT_EQ(seeker.FindNearestEnemy(Front.Roles()), &near);
  for (game::Role* fighter : {&seeker, &lost, &far, &near}) {
    EXPECT_EQ(fighter->FindNearestEnemy(Front.Roles()), WalkedNearestEnemy(*fighter, Front.Roles())) << fighter->RoleID();
  }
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
    EXPECT_EQ(fighter->FindNearestEnemy(Front.Roles()), WalkedNearestEnemy(*fighter, Front.Roles())) << fighter->RoleID();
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
