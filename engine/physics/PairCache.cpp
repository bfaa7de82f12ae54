#include "engine/physics/PairCache.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void PairCache::setOverlapFilterCallback(btOverlapFilterCallback* filter) {
  _filter = filter;
  btHashedOverlappingPairCache::setOverlapFilterCallback(filter);
}

void PairCache::KeepRoomFor(int pairs) {
  if (pairs <= _room) return;
  Grow(std::max(pairs, _room * 2));
}

void PairCache::Grow(int pairs) {
  // Enough stand-ins that their pairs number `pairs`: n of them make n (n - 1) / 2.
  const auto count = static_cast<int>(std::ceil((1.0 + std::sqrt(1.0 + 8.0 * pairs)) / 2.0));
  _standIns.assign(static_cast<std::size_t>(count), btBroadphaseProxy());
  for (int i = 0; i < count; ++i) {
    btBroadphaseProxy& standIn = _standIns[static_cast<std::size_t>(i)];
    // Real proxies are numbered from 1 up: negative numbers never meet a pair the cache holds.
    standIn.m_uniqueId = -1 - i;
    standIn.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    standIn.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  }
  // The game's filter would look for colliders behind the stand-ins; without it every pair goes in.
  btHashedOverlappingPairCache::setOverlapFilterCallback(nullptr);
  // Each pair i < j in turn, the first `pairs` of them; the same ones are taken out again.
  const auto eachPair = [this, count, pairs](auto&& handle) {
    int made = 0;
    for (int i = 0; i < count && made < pairs; ++i) {
      for (int j = i + 1; j < count && made < pairs; ++j, ++made) handle(&_standIns[i], &_standIns[j]);
    }
  };
  eachPair([this](btBroadphaseProxy* a, btBroadphaseProxy* b) { addOverlappingPair(a, b); });
  eachPair([this](btBroadphaseProxy* a, btBroadphaseProxy* b) { removeOverlappingPair(a, b, nullptr); });
  btHashedOverlappingPairCache::setOverlapFilterCallback(_filter);
  _standIns.clear();
  _standIns.shrink_to_fit();
  _room = getOverlappingPairArray().capacity();
}

}  // namespace engine::physics
