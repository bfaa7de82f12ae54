/*
 * Checks a weighted picker that stores an item once per unit of weight and draws from that list,
 * so an item's chance is its share of the entries. Tests fill a selector with AddItem, then either
 * inspect the list or tally seeded draws.
 */
#include "game/roles/MyRandomTool_Selector.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Random.h"

namespace {

class MyRandomTool_SelectorTest : public ::testing::Test {
 protected:
  // Draws from a fixed seed, so the run is the same every time.
  static std::map<std::string, int> Count(const game::MyRandomTool_Selector<std::string>& selector, int draws) {
    engine::Random::Seed(29);
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[selector.RandomSelectItem()];
    return counts;
  }
};

TEST_F(MyRandomTool_SelectorTest, AnItemOfWeightThreeComesThreeTimesAsOftenAsOneOfWeightOne) {
  game::MyRandomTool_Selector<std::string> selector;
  selector.AddItem("a", 1);
  selector.AddItem("b", 3);
  const auto counts = Count(selector, 4000);
  // Both names must have come up before at() and the division below are used.
  ASSERT_EQ(counts.size(), 2u);
  // Four entries, one "a" and three "b", give about 1000 and 3000 of the 4000 draws, a ratio near
  // 3.
  EXPECT_NEAR(static_cast<double>(counts.at("b")) / counts.at("a"), 3.0, 0.35);
}

TEST_F(MyRandomTool_SelectorTest, AWeightOfZeroOrLessAddsNothing) {
  game::MyRandomTool_Selector<std::string> selector;
  selector.AddItem("never", 0);
  selector.AddItem("never", -4);
  selector.AddItem("always", 2);
  EXPECT_EQ(selector.itemList, (std::vector<std::string>{"always", "always"}));
  EXPECT_EQ(Count(selector, 50).at("always"), 50);
}

TEST_F(MyRandomTool_SelectorTest, DrawingFromAnEmptySelectorIsAnError) {
  const game::MyRandomTool_Selector<int> selector;
  EXPECT_THROW(selector.RandomSelectItem(), std::logic_error);
}

}  // namespace
