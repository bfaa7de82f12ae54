#include "game/world/MyObjectPool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"

namespace game {

void MyObjectPool::Init(const MyObject& prefab, engine::GameObject& poolTransform) {
  _prefab = &prefab;
  _poolTransform = &poolTransform;
}

MyObject& MyObjectPool::Get() {
  while (!_poolObjectStack_UnUse.empty()) {
    engine::Weak<MyObject> idle = _poolObjectStack_UnUse.back();
    _poolObjectStack_UnUse.pop_back();
    if (MyObject* object = idle.Get()) return *object;  // skips any that were destroyed
  }
  return MakeCopy();
}

void MyObjectPool::Fill(int idle) {
  if (idle <= 0) return;
  _poolObjectStack_UnUse.reserve(static_cast<std::size_t>(idle));
  while (PoolSize() < idle) Release(MakeCopy());
}

MyObject& MyObjectPool::MakeCopy() {
  engine::GameObject* parent = _poolTransform.Get();
  if (_prefab == nullptr || parent == nullptr || parent->GetScene() == nullptr) {
    throw std::logic_error("object pool used before Init, or its registry left the scene");
  }
  // The copy is made inactive before it enters the scene, so its components wake only when
  // the requester activates it after placing it.
  std::unique_ptr<engine::GameObject> copy = engine::CloneTree(_prefab->GetGameObject());
  copy->SetActive(false);
  engine::GameObject& added = parent->GetScene()->Add(std::move(copy));
  MyObject& object = *added.GetComponent<MyObject>();
  object.Init_MyObject(*this);
  ++_copiesMade;
  // Doubling room: a pool made one copy at a time stays linear.
  if (_poolObjectStack_UnUse.capacity() < _copiesMade) {
    _poolObjectStack_UnUse.reserve(std::max(_copiesMade, _poolObjectStack_UnUse.capacity() * 2));
  }
  return object;
}

void MyObjectPool::Release(MyObject& object) {
  engine::GameObject& gameObject = object.GetGameObject();
  if (engine::GameObject* parent = _poolTransform.Get()) gameObject.SetParent(parent, true);
  gameObject.SetActive(false);
  _poolObjectStack_UnUse.emplace_back(&object);
}

void MyObjectPool::DestroyUnUse() {
  while (!_poolObjectStack_UnUse.empty()) {
    if (MyObject* object = _poolObjectStack_UnUse.back().Get()) {
      engine::GameObject& gameObject = object->GetGameObject();
      if (engine::Scene* scene = gameObject.GetScene()) scene->Destroy(gameObject);
    }
    _poolObjectStack_UnUse.pop_back();
  }
}

}  // namespace game
