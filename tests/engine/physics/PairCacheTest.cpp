// The broad phase's pair cache makes its room ahead: after KeepRoomFor(n) a crowd can hold n
// pairs at once without the cache growing (moving its list, rebuilding its hash table) inside a
// step, while the pairs it held and the pair filter it had are as they were.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PairCache.h"

namespace {

using engine::physics::PairCache;

// Refuses any pair with a proxy whose client object is set, so the test can tell whether the
// game's filter is in effect.
class RefusesMarked final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return a->m_clientObject == nullptr && b->m_clientObject == nullptr;
  }
};

struct RoomCase {
  std::string Name;
  int Held = 0;  // pairs in the cache before room is made
  int Room = 0;  // pairs asked for
};

class PairCacheTest : public testing::TestWithParam<RoomCase> {
 protected:
  // Proxies numbered from 1, as the broad phase numbers its own.
  btBroadphaseProxy& Proxy(int index) {
    while (static_cast<int>(_proxies.size()) <= index) {
      auto proxy = std::make_unique<btBroadphaseProxy>();
      proxy->m_uniqueId = static_cast<int>(_proxies.size()) + 1;
      proxy->m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
      proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
      _proxies.push_back(std::move(proxy));
    }
    return *_proxies[static_cast<std::size_t>(index)];
  }
  // The n-th pair of a row of proxies: (0, 1), (0, 2), ..., (1, 2), ... over 200 proxies.
  std::pair<btBroadphaseProxy*, btBroadphaseProxy*> PairNumber(int n) {
    constexpr int Row = 200;
    return {&Proxy(n / Row), &Proxy(Row + n % Row)};
  }

 private:
  std::vector<std::unique_ptr<btBroadphaseProxy>> _proxies;
};

TEST_P(PairCacheTest, HoldsTheRoomAskedForWithoutGrowingAndKeepsWhatItHeld) {
  const RoomCase& test = GetParam();
  PairCache cache;
  RefusesMarked filter;
  cache.setOverlapFilterCallback(&filter);
  for (int i = 0; i < test.Held; ++i) ASSERT_NE(cache.addOverlappingPair(PairNumber(i).first, PairNumber(i).second), nullptr);

  cache.KeepRoomFor(test.Room);

  EXPECT_EQ(cache.getNumOverlappingPairs(), test.Held) << "a stand-in pair was left behind or a pair was lost";
  for (int i = 0; i < test.Held; ++i) {
    EXPECT_NE(cache.findPair(PairNumber(i).first, PairNumber(i).second), nullptr) << "held pair " << i;
  }
  EXPECT_GE(cache.getOverlappingPairArray().capacity(), test.Room);
  EXPECT_GE(cache.Room(), test.Room);
  // Up to the room asked for, new pairs go into the storage made ahead.
  const btBroadphasePair* storage = cache.getOverlappingPairArrayPtr();
  for (int i = test.Held; i < test.Room; ++i) cache.addOverlappingPair(PairNumber(i).first, PairNumber(i).second);
  EXPECT_EQ(cache.getNumOverlappingPairs(), std::max(test.Held, test.Room));
  EXPECT_EQ(cache.getOverlappingPairArrayPtr(), storage) << "the cache grew inside the room made for it";
  // The game's filter is back in place.
  btBroadphaseProxy& marked = Proxy(450);
  marked.m_clientObject = &marked;
  EXPECT_EQ(cache.addOverlappingPair(&Proxy(0), &marked), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rooms, PairCacheTest,
                         testing::Values(RoomCase{"NothingAsked", 0, 0}, RoomCase{"OnePairInAnEmptyCache", 0, 1},
                                         RoomCase{"ACrowdInAnEmptyCache", 0, 5000},
                                         RoomCase{"MoreBesidePairsHeld", 37, 3000},
                                         RoomCase{"LessThanIsHeld", 900, 400}),
                         [](const testing::TestParamInfo<RoomCase>& room) { return room.param.Name; });

TEST(PairCacheRoom, GrowsInDoublingsAndNeverShrinks) {
  PairCache cache;
  cache.KeepRoomFor(1000);
  const int first = cache.Room();
  cache.KeepRoomFor(10);
  EXPECT_EQ(cache.Room(), first) << "a smaller ask keeps the room made";
  cache.KeepRoomFor(first + 1);
  EXPECT_GE(cache.Room(), 2 * first) << "one more pair than the room doubles it";
}

}  // namespace
