#pragma once
// Bullet's hashed cache of broad-phase pairs, with room made ahead. Bullet grows its pair list
// and hash table only when a pair is added to a full list (its growTables is private), so a
// crowd that packs tighter than ever before grows them inside a step. KeepRoomFor makes the
// room when bodies join: it adds that many pairs of stand-in proxies and takes them out again,
// and the list and table keep the size they grew to. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics {

class PairCache final : public btHashedOverlappingPairCache {
 public:
  // Room for at least `pairs` pairs at once; grows in doublings, so bodies joining one at a
  // time cost linear time. The pairs held and the filter stay as they were.
  void KeepRoomFor(int pairs);
  int Room() const { return _room; }

  void setOverlapFilterCallback(btOverlapFilterCallback* filter) override;

 private:
  void Grow(int pairs);

  btOverlapFilterCallback* _filter = nullptr;
  std::vector<btBroadphaseProxy> _standIns;
  int _room = 0;
};

}  // namespace engine::physics
