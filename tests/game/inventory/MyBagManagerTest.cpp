/*
 * Checks how the bag adds, counts and removes props in a list it does not own. Each test changes
 * or reads the fixture's list directly and through the bag, so both must see the same entries at
 * once. Names in the tips come from the shipped prop table, which is loaded before each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "game/base/Tips.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/MyBagManager.h"
#include "tests/support/ResetGameState.h"

using game::MyBagManager;
using game::PropNode;
using testing::ElementsAre;

namespace {

constexpr int Fruit = 1;  // "果子" in the shipped prop table
constexpr int Cup = 2;    // "空杯"

// Lives outside the fixture because CollectTip is a plain function with no fixture to write to;
// SetUp empties it for each test.
std::vector<std::string> shownTips;

void CollectTip(int /*propID*/, std::string_view text, int /*seconds*/) { shownTips.emplace_back(text); }

class MyBagManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetGameState();
    engine::resources::ContentRoot::SetRoot(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content");
    game::MyCommonData::Init();
    shownTips.clear();
    game::Tips::Plug(&CollectTip);
  }
  void TearDown() override {
    testing_support::ResetGameState();
  }

  // Must stay declared above bag, which is built from it: members are constructed in the order
  // they are declared.
  std::vector<PropNode> list;
  MyBagManager bag{list};
};

}  // namespace

TEST_F(MyBagManagerTest, AddingANewPropAppendsAnEntryAndAddingAgainGrowsThatEntry) {
  list.push_back({Cup, 1});
  bag.AddPropNode(Fruit, 3);
  bag.AddPropNode(Fruit, 2);
  EXPECT_THAT(list, ElementsAre(PropNode{Cup, 1}, PropNode{Fruit, 5}));
  // A tip gives the amount added and then the new total, not the amount twice: 3, then 3 + 2 = 5.
  EXPECT_THAT(shownTips, ElementsAre("果子+3=3", "果子+2=5"));
}

TEST_F(MyBagManagerTest, ReducingAWholeEntryRemovesItAndReducingMoreThanHeldChangesNothing) {
  bag.AddPropNode(Fruit, 5);
  shownTips.clear();
  EXPECT_FALSE(bag.ReduceProp(Fruit, 6));
  EXPECT_TRUE(shownTips.empty()) << "a refused reduction says nothing";
  EXPECT_THAT(list, ElementsAre(PropNode{Fruit, 5}));
  EXPECT_TRUE(bag.ReduceProp(Fruit, 5));
  EXPECT_TRUE(list.empty());
  EXPECT_THAT(shownTips, ElementsAre("果子-5=0"));
  bag.AddPropNode(Cup, 1);
  bag.AddPropNode(Fruit, 1);
  EXPECT_THAT(list, ElementsAre(PropNode{Cup, 1}, PropNode{Fruit, 1})) << "a prop added again goes last";
}

TEST_F(MyBagManagerTest, SplitEntriesOfOnePropAreSummedFilledFirstAndEmptiedFromTheFront) {
  list = {{Fruit, 3}, {Cup, 9}, {Fruit, 4}};
  EXPECT_EQ(bag.GetPropCount(Fruit), 7);
  bag.AddPropNode(Fruit, 1);
  EXPECT_THAT(list, ElementsAre(PropNode{Fruit, 4}, PropNode{Cup, 9}, PropNode{Fruit, 4}));
  // The first entry's 4 are used up and the entry is removed; the remaining 1 comes from the last
  // entry, leaving 3. The cups between them are untouched.
  EXPECT_TRUE(bag.ReduceProp(Fruit, 5));
  EXPECT_THAT(list, ElementsAre(PropNode{Cup, 9}, PropNode{Fruit, 3}));
  EXPECT_THAT(shownTips, ElementsAre("果子+1=8", "果子-5=3"));
}

TEST_F(MyBagManagerTest, AZeroEntryCanBeAddedAndIsRemovedByReducingZero) {
  bag.AddPropNode(Fruit, 0);
  EXPECT_THAT(list, ElementsAre(PropNode{Fruit, 0}));
  EXPECT_TRUE(bag.ReduceProp(Fruit, 0));
  EXPECT_TRUE(list.empty());
  EXPECT_THAT(shownTips, ElementsAre("果子+0=0", "果子-0=0"));
}

TEST_F(MyBagManagerTest, APropMissingFromTheTableFailsBeforeTheListChanges) {
  list = {{Fruit, 2}};
  // The list holds 4 of the unknown prop, so reducing by 1 cannot fail for lack of stock; the
  // exception comes from the missing table row.
  list.push_back({999, 4});
  EXPECT_THROW(bag.AddPropNode(999, 1), std::out_of_range);
  EXPECT_THROW(bag.ReduceProp(999, 1), std::out_of_range);
  EXPECT_THAT(list, ElementsAre(PropNode{Fruit, 2}, PropNode{999, 4}));
  EXPECT_TRUE(shownTips.empty());
}
