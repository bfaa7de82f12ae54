/*
 * Checks that OrderedDictionary keeps insertion order and key lookup in step through removal,
 * re-adding and clearing, and that errors carry the table's name.
 */
#include "game/data/OrderedDictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Table = game::OrderedDictionary<int, char>;

std::vector<int> Keys(const Table& table) {
  std::vector<int> keys;
  for (const auto& [key, value] : table) keys.push_back(key);
  return keys;
}

}  // namespace

TEST(OrderedDictionaryTest, RemovingAnEntryKeepsTheOthersInOrderAndFindableByKey) {
  Table table("AllRole_Dic");
  // Each value is derived from its key, 3 giving 'd', so a lookup that lands on a neighbouring
  // entry is noticed.
  for (int key : {4, 1, 7, 3}) table.Add(key, static_cast<char>('a' + key));
  EXPECT_TRUE(table.Remove(1));
  EXPECT_FALSE(table.Remove(1));
  EXPECT_THAT(Keys(table), testing::ElementsAre(4, 7, 3));
  EXPECT_EQ(table.At(3), 'a' + 3) << "later entries moved up and are still found";
  EXPECT_EQ(table.First().first, 4);
  // A removed key comes back at the end, not at its old second place.
  table.Add(1, 'z');
  EXPECT_THAT(Keys(table), testing::ElementsAre(4, 7, 3, 1));
}

TEST(OrderedDictionaryTest, AClearedTableIsEmptyAndItsFirstEntryIsAnErrorNamingIt) {
  Table table("AllRole_Dic");
  table.Add(1, 'a');
  table.Clear();
  EXPECT_TRUE(table.Empty());
  EXPECT_FALSE(table.ContainsKey(1));
  EXPECT_THAT([&] { (void)table.First(); },
              testing::ThrowsMessage<std::out_of_range>(testing::HasSubstr("AllRole_Dic is empty")));
}
