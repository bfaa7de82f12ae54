#pragma once
// The template registry: knows the resource path of every template key (the template path
// list), loads each template once and keeps one pool per key for the whole run. Objects are
// handed out at once (Get) or through a request that a frame task waits on (Get_Async). One
// per scene, on the object idle pooled objects wait under; published in Instance while enabled.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/SmallObjectPool.h"
#include "engine/tasks/Task.h"
#include "engine/templates/Request.h"
#include "game/world/MyObject.h"
#include "game/world/MyObjectPool.h"
#include "game/world/PrefabPathNode.h"

namespace game {

class MyPrefabLoader : public engine::Component {
  ENGINE_COMPONENT(MyPrefabLoader)

 public:
  // The handle of one asynchronous request. The requester keeps it; the registry sets `data`
  // once, to the delivered object. When the request cannot be served, `error` says why and
  // `data` stays empty, so nobody waits for it for ever; the registry logs that failure once
  // and the requester does not log it again.
  // It is the engine's request handle under the game's names: `data` and `error` read the
  // handle's value and reason, and only the registry settles it (Deliver or Fail).
  template <class T>
  struct TaskData : engine::Request<T> {
    TaskData() = default;
    TaskData(const TaskData&) = delete;
    TaskData& operator=(const TaskData&) = delete;
    T* const& data = this->ValueSlot();
    const std::string& error = this->ErrorSlot();
  };

  static inline MyPrefabLoader* Instance = nullptr;

  // A new request handle, from the small-object pool (requests are made all the time).
  template <class T = MyObject>
  static std::shared_ptr<TaskData<T>> MakeTaskData() {
    return std::allocate_shared<TaskData<T>>(engine::PooledAllocator<TaskData<T>>());
  }

  MyPrefabLoader() = default;

  // Reads the template path list from the text resource at `jsonPath`. Throws on a key listed
  // twice, after registering the entries before it.
  void Init(const std::string& jsonPath);

  // Immediate request: loads the key's template now if it has no pool yet. Throws
  // "KEY not exist" for a key that is not in the list.
  template <class T = MyObject>
  T* Get(const std::string& prefabKey) {
    return PoolFor(prefabKey).template Get<T>();
  }

  // Asynchronous request: a frame task that delivers one object into `taskData->data`, within
  // the call when the key already has a pool. The request settles when the task ends, however
  // it ends: delivered, failed with the reason, or failed as aborted when the registry's object
  // is deactivated or destroyed first. The task's handle is returned for whoever waits on it.
  template <class T = MyObject>
  engine::TaskHandle Get_Async(const std::string& prefabKey, std::shared_ptr<TaskData<T>> taskData) {
    return StartTask(DeliverAsync<T>(prefabKey, std::move(taskData)));
  }

  // The reason an aborted request carries.
  static std::string AbortedReason(const std::string& prefabKey);

  // Loads the key's template now if it has no pool yet and fills its pool to `idle` waiting
  // objects (MyObjectPool::Fill). Throws like Get.
  void Fill(const std::string& prefabKey, int idle) { PoolFor(prefabKey).Fill(idle); }

  bool IsListed(const std::string& prefabKey) const { return _nodeDic.contains(prefabKey); }
  bool HasPool(const std::string& prefabKey) const { return _poolDic.contains(prefabKey); }
  bool IsLoading(const std::string& prefabKey) const { return _loadingPrefabKey.contains(prefabKey); }
  const std::map<std::string, PrefabPathNode>& Nodes() const { return _nodeDic; }
  MyObjectPool* FindPool(const std::string& prefabKey);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class T>
  engine::Task DeliverAsync(std::string prefabKey, std::shared_ptr<TaskData<T>> taskData);
  // The pool of the key, made with a synchronously loaded template when missing.
  MyObjectPool& PoolFor(const std::string& prefabKey);
  const PrefabPathNode& NodeOf(const std::string& prefabKey) const;
  // The template's MyObject, or nullptr with the reason in `loadError` when the resource
  // cannot be loaded (nullptr and no reason when it has no MyObject).
  const MyObject* GetPrefab(const std::string& prefabKey, std::string& loadError);
  MyObjectPool& RegisterPool(const std::string& prefabKey, const MyObject* prefab, const std::string& loadError);
  // Fails the request as aborted unless it is settled when the delivering task's frame goes.
  template <class T>
  class SettleOnAbort {
   public:
    SettleOnAbort(const std::string& prefabKey, TaskData<T>& request) : _prefabKey(prefabKey), _request(request) {}
    ~SettleOnAbort() {
      if (_request.IsSettled()) return;
      _request.Fail(AbortedReason(_prefabKey));
      engine::Log::Warning("template request {}", _request.error);
    }
    SettleOnAbort(const SettleOnAbort&) = delete;
    SettleOnAbort& operator=(const SettleOnAbort&) = delete;

   private:
    const std::string& _prefabKey;
    TaskData<T>& _request;
  };

  // Starts the asynchronous load and waits for it; registers the pool when it succeeded.
  engine::Task LoadPoolAsync(std::string prefabKey);
  void LoadByJson(const std::string& jsonPath);

  // A copy starts with no list and no pools: pools belong to the one registry that made them.
  engine::Uncopied<std::map<std::string, PrefabPathNode>> _nodeDic;
  engine::Uncopied<std::map<std::string, std::unique_ptr<MyObjectPool>>> _poolDic;
  engine::Uncopied<std::set<std::string>> _loadingPrefabKey;
};

template <class T>
engine::Task MyPrefabLoader::DeliverAsync(std::string prefabKey, std::shared_ptr<TaskData<T>> taskData) {
  // The frame's parameters outlive this local, so it may refer to them.
  const SettleOnAbort<T> settleOnAbort(prefabKey, *taskData);
  try {
    if (!HasPool(prefabKey)) {
      if (IsLoading(prefabKey)) {
        co_await engine::Until([this, &prefabKey] { return !IsLoading(prefabKey); });
      } else {
        NodeOf(prefabKey);  // throws "KEY not exist" before anything is made
        co_await LoadPoolAsync(prefabKey);
      }
      // The load another request started may have failed: fail the same way.
      if (!HasPool(prefabKey)) PoolFor(prefabKey);
    }
    T* delivered = _poolDic.at(prefabKey)->template Get<T>();
    if (delivered == nullptr) throw std::runtime_error(prefabKey + " template has no such component");
    taskData->Deliver(*delivered);
  } catch (const std::exception& error) {
    // Settled with the reason: the requester sees it in the handle, and the log gets it once.
    taskData->Fail(error.what());
    engine::Log::Error("template request {}: {}", prefabKey, taskData->error);
  }
}

}  // namespace game

