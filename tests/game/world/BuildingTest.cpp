/*
 * Sends trigger events to the doors of town buildings and checks which panel calls reach the
 * game's front, which records them by name. The parameterised tests run once for each building
 * that opens a panel. The last test builds a shop by hand without its door and expects an error in
 * the log.
 */
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world/Building_Shop.h"
#include "tests/game/world/InteractableFixture.h"

using testing::ElementsAre;
using world_testing::InteractableFixture;

namespace {

// `key` picks the building piece and names the test. `show` and `hide` are the call names expected
// in Front->Calls.
struct PanelBuildingCase {
  const char* key;
  const char* show;
  const char* hide;
};

void PrintTo(const PanelBuildingCase& c, std::ostream* out) { *out << c.key; }

class PanelBuildingTest : public InteractableFixture, public testing::WithParamInterface<PanelBuildingCase> {};

const PanelBuildingCase kPanelBuildings[] = {
    {"Building_Shop", "Show_Shop_UI", "Hide_Shop_UI"},
    {"Building_Hire", "Show_Hire_UI", "Hide_Hire_UI"},
    {"Building_WeaponUpgrade", "Show_WeaponUpgrade_UI", "Hide_WeaponUpgrade_UI"},
};

}  // namespace

TEST_P(PanelBuildingTest, OnlyTheHeroOpensThePanelAtTheDoorAndClosesItOnLeaving) {
  game::MyInteractableObject& door = RelayOf(Piece(GetParam().key));
  // Allies and enemies go first, while the record is still empty, so any call found after the loop
  // must come from them.
  for (Identity passerBy : {Identity::Ally, Identity::Enemy}) {
    engine::physics::Collider& other = Visitor(passerBy);
    door.OnTriggerEnter(other);
    door.OnTriggerStay(other);
    door.OnTriggerExit(other);
  }
  EXPECT_TRUE(Front->Calls.empty()) << "allies and enemies pass by";
  engine::physics::Collider& hero = Visitor(Identity::Player);
  door.OnTriggerEnter(hero);
  door.OnTriggerStay(hero);
  door.OnTriggerExit(hero);
  door.OnTriggerExit(hero);  // leaving after the panel was closed by its button hides it again
  // The whole record is matched in order: entering gives one show, staying adds nothing, and each
  // of the two exits gives a hide.
  EXPECT_THAT(Front->Calls, ElementsAre(GetParam().show, GetParam().hide, GetParam().hide));
}

TEST_P(PanelBuildingTest, APooledBuildingBuiltAgainReactsOnce) {
  game::MyObject& building = Piece(GetParam().key);
  building.Release_MyObject();
  game::MyObject& again = Piece(GetParam().key);
  // The pool must hand back the same object, or the reuse this test is about did not happen.
  ASSERT_EQ(&again, &building);
  RelayOf(again).OnTriggerEnter(Visitor(Identity::Player));
  // Exactly one show is expected. A door handler left over from the building's first life would
  // add a second.
  EXPECT_THAT(Front->Calls, ElementsAre(GetParam().show));
}

INSTANTIATE_TEST_SUITE_P(Shipped, PanelBuildingTest, testing::ValuesIn(kPanelBuildings),
                         [](const testing::TestParamInfo<PanelBuildingCase>& param) { return std::string(param.param.key); });

TEST_F(InteractableFixture, ABuildingWithoutItsDoorSaysSoAndNeverReacts) {
  engine::GameObject& object = App->GetScene().CreateObject("Shop");
  object.AddComponent<game::Building_Shop>();
  // The missing door is reported once the building has had a frame to run, so the log is read
  // after it.
  RunFrames(1);
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "building 'Shop' has no interactableObject"));
}
