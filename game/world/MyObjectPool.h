#pragma once
// The idle objects of one template key. Objects are copies of the template, made inactive
// and without a parent; released objects wait, inactive, under the registry's scene object
// and are handed out again last in, first out. Owned by MyPrefabLoader for the whole run.

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "game/world/MyObject.h"

namespace game {

class MyObjectPool {
 public:
  // `prefab`: the loaded template's MyObject; `poolTransform`: where idle objects wait. Every
  // copy made later starts inactive whether or not the template was stored active.
  void Init(const MyObject& prefab, engine::GameObject& poolTransform);
  // A copy of the template or the most recently released object; it is neither activated,
  // moved nor re-parented.
  MyObject& Get();
  template <class T>
  T* Get() {
    return Get().GetGameObject().GetComponent<T>();
  }
  void Release(MyObject& object);
  // Makes copies until `idle` objects wait (none when as many wait already), and room for that
  // many, so the uses up to that number later make and keep nothing new. For a map change,
  // never during play.
  void Fill(int idle);
  // Destroys every idle object (never during play).
  void DestroyUnUse();
  // Calls `visit` with every idle object (to make room in them while a map loads).
  template <class F>
  void ForEachIdle(F&& visit) const {
    for (const engine::Weak<MyObject>& idle : _poolObjectStack_UnUse) {
      if (MyObject* object = idle.Get()) visit(*object);
    }
  }
  int PoolSize() const { return static_cast<int>(_poolObjectStack_UnUse.size()); }

 private:
  MyObject& MakeCopy();

  engine::Weak<engine::GameObject> _poolTransform;
  const MyObject* _prefab = nullptr;
  std::vector<engine::Weak<MyObject>> _poolObjectStack_UnUse;
  // Copies made so far: no more can wait at once, so the stack keeps room for all of them and
  // giving objects back during play allocates nothing.
  std::size_t _copiesMade = 0;
};

}  // namespace game
