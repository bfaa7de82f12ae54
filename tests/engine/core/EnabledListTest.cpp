// The list of enabled components a frame walks instead of the scene tree. Its room must follow
// the components that exist, not how often they were enabled: a headless run never walks the
// lists (no renderer), and pooled damage numbers are enabled and disabled thousands of times
// an hour, so holes left by removals must not pile up, and enabling every component that
// exists must never grow the list inside a frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/core/EnabledList.h"

namespace {

// Each test names its own kind, so each starts from a list of its own with no room yet.
template <int Kind>
struct Item {
  static engine::EnabledList<Item>& List() {
    static engine::EnabledList<Item> list;
    return list;
  }
  explicit Item(int id) : Id(id) {}
  Item(const Item& other) = default;
  ~Item() { List().Remove(slot); }
  void Enable() { List().Add(*this, slot); }
  void Disable() { List().Remove(slot); }

  int Id;
  engine::EnabledList<Item>::Slot slot{List()};
};

template <int Kind>
std::vector<int> ListedIds() {
  std::vector<int> ids;
  for (Item<Kind>* item : Item<Kind>::List().Items()) ids.push_back(item->Id);
  return ids;
}

TEST(EnabledList, EnablingAndDisablingWithoutAWalkKeepsTheRoomOfWhatExists) {
  std::deque<Item<1>> items;
  for (int i = 0; i < 40; ++i) items.emplace_back(i);
  const std::size_t room = Item<1>::List().Room();
  EXPECT_GE(room, 40u);
  // Many rounds of the whole pool shown and hidden, and nobody reading the list in between.
  for (int round = 0; round < 1000; ++round) {
    for (Item<1>& item : items) item.Enable();
    for (Item<1>& item : items) item.Disable();
  }
  EXPECT_EQ(Item<1>::List().Room(), room) << "holes piled up past the items that exist";
  EXPECT_EQ(Item<1>::List().Count(), 0u);
  items[7].Enable();
  items[3].Enable();
  EXPECT_THAT(ListedIds<1>(), testing::ElementsAre(7, 3)) << "enable order is kept after the holes close";
  items.clear();
  EXPECT_TRUE(ListedIds<1>().empty());
}

TEST(EnabledList, RoomIsMadeWhenItemsAreMadeAndCopiedNotWhenEnabled) {
  std::deque<Item<2>> items;
  for (int i = 0; i < 5; ++i) items.emplace_back(i);
  for (int i = 0; i < 5; ++i) items.push_back(items[i]);  // copies start unlisted, but count
  const std::size_t room = Item<2>::List().Room();
  EXPECT_GE(room, 10u) << "the copies made no room";
  for (Item<2>& item : items) item.Enable();
  EXPECT_EQ(Item<2>::List().Room(), room);
  EXPECT_EQ(Item<2>::List().Count(), 10u);
  items.clear();
  EXPECT_EQ(Item<2>::List().Count(), 0u);
}

}  // namespace
