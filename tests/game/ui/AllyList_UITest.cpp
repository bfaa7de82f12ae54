/*
 * Runs the ally list panel inside a live application and compares its rows with the records in the
 * saved game. Tests add allies or props, show the panel, let frames pass until the pooled rows
 * have arrived, and then read rows, prop slots and pool sizes. Rows point at the same RoleData
 * objects the saved list holds, so a change made through a test's own pointer reaches the panel at
 * its next UiUpdate. The closing parameterised suite repeats that for several kinds of change
 * while the list stays open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/ui/AllyList_UI.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::AllyList_UI;
using game::RoleData;
using namespace trade_testing;

namespace {

class AllyList_UITest : public town_testing::TownPanelFixture {
 protected:
  AllyList_UITest() : panel(MakePanel<AllyList_UI>("AllyList", allies)) {
    props = &panel.GetGameObject().CreateChild("Props");
    panel.allyContentTransform = allies;
    panel.propContentTransform = props;
    panel.Hide();
    RunFrames(1);
  }
  // Waits for one row per ally plus the hero's, so three allies mean 4 rows. The count alone is
  // not enough: a list shown before may already have the right number of rows while its refresh is
  // still under way.
  void ShowAndFill() {
    panel.Show();
    FramesUntil([this] { return panel.RowCount() == Game.Data.AllyRoleDataList.size() + 1 && !panel.RefreshRunning(); });
  }
  // Gives the records by address in row order, so the comparisons check that a row shows that very
  // object and not one with equal values.
  std::vector<const RoleData*> Shown() const {
    std::vector<const RoleData*> records;
    for (std::size_t i = 0; i < panel.RowCount(); ++i) records.push_back(panel.Row(i).Shown());
    return records;
  }

  // Must stay declared before panel. Members are initialised in declaration order, so MakePanel
  // fills this pointer after the nullptr initialiser has run; with panel first, that initialiser
  // would run later and wipe it.
  engine::GameObject* allies = nullptr;
  engine::GameObject* props = nullptr;
  AllyList_UI& panel;
};

}  // namespace

TEST_F(AllyList_UITest, WithNoAlliesTheHerosRowIsTheOnlyOne) {
  ShowAndFill();
  EXPECT_THAT(Shown(), testing::ElementsAre(&Hero()));
}

// The losses are 10, 30 and 30. The two fighters at 30 tie, so rows 1 and 2 are compared without
// regard to order, and the one at 10 must be in row 3. Sorting the rows must not reorder the saved
// list, which still begins with the first ally added.
TEST_F(AllyList_UITest, TheHeroComesFirstThenTheAlliesMostLostHitPointsFirst) {
  auto a = Ally("Militia", 10);
  auto b = Ally("Militia", 30);
  auto c = Ally("Swordsman", 30);
  Hero().HP -= 100;
  ShowAndFill();
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], &Hero()) << "the hero leads whatever he lost";
  EXPECT_THAT((std::vector<const RoleData*>{shown[1], shown[2]}), testing::UnorderedElementsAre(b.get(), c.get()));
  EXPECT_EQ(shown[3], a.get());
  EXPECT_EQ(Game.Data.AllyRoleDataList[0], a) << "the saved list keeps its hire order";
}

// SortAlly works in place and needs no panel. Losses 5, 40, 5, 0, 40 must come out as 40, 40, 5,
// 5, 0, with both duplicates kept, and an empty list must pass through unchanged.
TEST_F(AllyList_UITest, TheSortPutsEqualLossesBeforeTheirPivotAndLeavesShortListsAlone) {
  std::vector<std::shared_ptr<RoleData>> list;
  AllyList_UI::SortAlly(list);
  EXPECT_TRUE(list.empty());
  for (int lost : {5, 40, 5, 0, 40}) {
    list.push_back(std::make_shared<RoleData>("Militia", 1, RoleData::IdentityType::Ally, 1, 1));
    list.back()->HP -= lost;
  }
  AllyList_UI::SortAlly(list);
  std::vector<int> losses;
  for (const auto& role : list) losses.push_back(role->MaxHP() - role->HP);
  EXPECT_THAT(losses, testing::ElementsAre(40, 40, 5, 5, 0));
}

// The strip lists healing props whether or not the bag holds them: only Water is added here, yet
// six slots appear and Fruit, in front, shows a count of 0. Selection goes by list position, not
// by what is in stock.
TEST_F(AllyList_UITest, HealingPropsAreListedSmallestFirstAndTheSmallestIsSelectedAtFirst) {
  Bag().AddPropNode(Water, 2);
  ShowAndFill();
  EXPECT_THAT(panel.PropDataList(), testing::ElementsAre(Fruit, Water, Bread, 6, 7, 8));
  ASSERT_EQ(panel.PropSlotCount(), 6u);
  EXPECT_TRUE(panel.PropSlot(0).Clicked());
  EXPECT_EQ(panel.PropSlot(1).text->GetText(), "2");
  EXPECT_EQ(panel.PropSlot(0).text->GetText(), "0") << "a prop the bag lacks shows 0";
  EXPECT_EQ(panel.Row(0).SelectedPropID(), Fruit);
}

TEST_F(AllyList_UITest, ChoosingAnotherPropMovesTheHighlightAndTheNextTapHealsWithIt) {
  Bag().AddPropNode(Water, 1);
  Hero().HP = 20;
  ShowAndFill();
  panel.PropSlot(1).OnClicked.Invoke(&panel.PropSlot(1));
  EXPECT_FALSE(panel.PropSlot(0).Clicked());
  EXPECT_TRUE(panel.PropSlot(1).Clicked());
  // The choice reaches the rows with the next update, so a row tapped before this would still use
  // the prop selected earlier. Water then lifts the hero from 20 to 60, well below his 130, and
  // the bag's single Water is used up.
  RunFrames(1);
  UiUpdate();
  ASSERT_EQ(panel.Row(0).SelectedPropID(), Water);
  panel.Row(0).OnItemButtonClicked();
  EXPECT_EQ(Hero().HP, 60);
  RunFrames(1);
  UiUpdate();
  EXPECT_EQ(panel.PropSlot(1).text->GetText(), "0") << "the strip follows the bag on the next frame";
  EXPECT_EQ(panel.Row(0).hpValue->GetText(), "60/130");
  EXPECT_EQ(Bag().GetPropCount(Cup), 1);
}

// The record keeps its -5; just the display stops at 0. An empty bar is moved left by its own full
// width, not shrunk. Row 1 is the ally, since row 0 belongs to the hero.
TEST_F(AllyList_UITest, AFighterBelowZeroShowsZeroAndItsBarSlidOutByItsWholeWidth) {
  Ally("Militia", 0)->HP = -5;
  ShowAndFill();
  const game::AllyItem_UI& row = panel.Row(1);
  EXPECT_EQ(row.hpValue->GetText(), "0/" + std::to_string(Game.Data.AllyRoleDataList[0]->MaxHP()));
  EXPECT_FLOAT_EQ(row.hpBarRectTransform->Offset.x, -row.hpBarRectTransform->Size.x);
}

TEST_F(AllyList_UITest, FiftyAlliesAllGetARowAndOnlyArrivedRowsAreFilled) {
  // Ally i has lost i hit points, so the last one added, with 49, must end up in row 1, right
  // below the hero.
  for (int i = 0; i < 50; ++i) Ally("Militia", i);
  panel.Show();
  RunFrames(1);
  UiUpdate();
  EXPECT_EQ(panel.RowCount(), 0u) << "no row before its object has arrived";
  ShowAndFill();
  EXPECT_EQ(panel.RowCount(), 51u);
  EXPECT_EQ(allies->ChildCount(), 51u);
  EXPECT_EQ(panel.Row(1).Shown(), Game.Data.AllyRoleDataList[49].get());
}

// Hide cancels the waiting refresh, and the five frames after it leave time for rows already asked
// for to turn up. The next show must end with hero plus two allies, 3 rows. A row delivered to the
// cancelled refresh and then forgotten would appear as an extra child or as an idle object in the
// pool.
TEST_F(AllyList_UITest, HidingWhileARefreshWaitsLetsTheNextShowRefreshWithEveryRowOnce) {
  Ally("Militia", 1);
  panel.Show();
  UiUpdate();
  ASSERT_TRUE(panel.RefreshRunning());
  panel.Hide();
  EXPECT_FALSE(panel.RefreshRunning());
  RunFrames(5);
  Ally("Guardian", 2);
  ShowAndFill();
  EXPECT_EQ(panel.RowCount(), 3u);
  EXPECT_EQ(allies->ChildCount(), 3u);
  EXPECT_EQ(Loader->FindPool(AllyList_UI::RowTemplateKey)->PoolSize(), 0) << "no delivered row is left out";
}

// The panel is not shown again here: one update on the open list is enough to drop from three rows
// to two and hand the spare one to the pool.
TEST_F(AllyList_UITest, AnAllyThatLeftTheSavedGameGivesItsRowBack) {
  Ally("Militia", 1);
  Ally("Militia", 2);
  ShowAndFill();
  Game.Data.AllyRoleDataList.pop_back();
  RunFrames(1);
  UiUpdate();
  EXPECT_EQ(panel.RowCount(), 2u);
  EXPECT_EQ(Loader->FindPool(AllyList_UI::RowTemplateKey)->PoolSize(), 1);
}

// While the list stays open, every change of what a row shows reaches the rows in the next
// update, in its sorted place, though an update that finds nothing changed writes nothing.
struct OpenListChange {
  std::string Name;
  // Called when hurt has lost 30 hit points and whole none. A plain function pointer is enough
  // because the lambdas passed in capture nothing.
  void (*Change)(RoleData& hurt, RoleData& whole);
};

class AllyListWhileOpenTest : public AllyList_UITest, public testing::WithParamInterface<OpenListChange> {};

TEST_P(AllyListWhileOpenTest, ReachesTheRowsInTheNextUpdate) {
  auto hurt = Ally("Militia", 30);
  auto whole = Ally("Militia", 0);
  ShowAndFill();
  for (int i = 0; i < 3; ++i) UiUpdate();  // updates that find nothing changed
  ASSERT_THAT(Shown(), testing::ElementsAre(&Hero(), hurt.get(), whole.get()));
  GetParam().Change(*hurt, *whole);
  UiUpdate();
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], &Hero());
  // Some changes leave both fighters with equal losses, so membership is checked without order,
  // and the sorting by a comparison that accepts a tie.
  EXPECT_THAT((std::vector<const RoleData*>{shown[1], shown[2]}), testing::UnorderedElementsAre(hurt.get(), whole.get()));
  const auto lost = [](const RoleData* role) { return role->MaxHP() - role->HP; };
  EXPECT_GE(lost(shown[1]), lost(shown[2])) << "most lost hit points first";
  // Starts at 1 to pass over the hero's row, which none of the changes touch.
  for (std::size_t i = 1; i < panel.RowCount(); ++i) {
    const RoleData& role = *panel.Row(i).Shown();
    EXPECT_EQ(panel.Row(i).hpValue->GetText(), std::to_string(role.HP) + "/" + std::to_string(role.MaxHP())) << i;
  }
}

// A loss of 60 passes the other's 30 and swaps the two rows. Full healing makes a tie at 0. A loss
// of 1 stays below 30, so the order holds and just the text has to follow.
INSTANTIATE_TEST_SUITE_P(
    Changes, AllyListWhileOpenTest,
    testing::Values(OpenListChange{"TheWholeOneIsHurtMore", [](RoleData&, RoleData& whole) { whole.HP -= 60; }},
                    OpenListChange{"TheHurtOneIsHealed", [](RoleData& hurt, RoleData&) { hurt.HP = hurt.MaxHP(); }},
                    OpenListChange{"TheHurtOneLevelsUp", [](RoleData& hurt, RoleData&) { hurt.Level += 1; }},
                    OpenListChange{"ASmallHurt", [](RoleData&, RoleData& whole) { whole.HP -= 1; }}),
    [](const testing::TestParamInfo<OpenListChange>& change) { return change.param.Name; });
