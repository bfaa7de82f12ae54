/*
 * Resolves template keys to resource paths and, on a key's first use, loads its template and
 * builds a pool around it. Init has to fill the key list before requests come in, because both
 * ways of loading look the key up through NodeOf, which throws for an unknown one. Immediate
 * requests load in PoolFor and asynchronous ones in LoadPoolAsync, and both finish in
 * RegisterPool. Pools stay registered, so later requests for the key skip the load.
 */
#include "game/world/MyPrefabLoader.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/templates/TemplateLibrary.h"
#include "game/data/MyJsonTool.h"

namespace game {

void MyPrefabLoader::OnEnable() { Instance = this; }

void MyPrefabLoader::OnDisable() {
  // Another registry may have been enabled before this one is disabled; its pointer must then
  // survive.
  if (Instance == this) Instance = nullptr;
}

std::string MyPrefabLoader::AbortedReason(const std::string& prefabKey) {
  return fmt::format("{} aborted: the template registry's task ended before delivering (its object was deactivated or destroyed)",
                     prefabKey);
}

void MyPrefabLoader::Init(const std::string& jsonPath) { LoadByJson(jsonPath); }

void MyPrefabLoader::LoadByJson(const std::string& jsonPath) {
  MyJsonTool document;
  document.LoadJson_ByJsonFilePath_ResourcesLoad(jsonPath);
  for (PrefabPathNode& node : document.GetList<PrefabPathNode>("nodes")) {
    if (_nodeDic.contains(node.Key)) {
      throw std::invalid_argument(fmt::format("template key {} is listed twice in {}", node.Key, jsonPath));
    }
    // Copied first, so the dictionary key has its own text while the whole node, Key included, is
    // moved in as the value.
    std::string key = node.Key;
    _nodeDic.emplace(std::move(key), std::move(node));
  }
}

MyObjectPool* MyPrefabLoader::FindPool(const std::string& prefabKey) {
  auto found = _poolDic.find(prefabKey);
  return found == _poolDic.end() ? nullptr : found->second.get();
}

const PrefabPathNode& MyPrefabLoader::NodeOf(const std::string& prefabKey) const {
  auto found = _nodeDic.find(prefabKey);
  if (found == _nodeDic.end()) throw std::runtime_error(prefabKey + " not exist");
  return found->second;
}

const MyObject* MyPrefabLoader::GetPrefab(const std::string& prefabKey, std::string& loadError) {
  const PrefabPathNode& node = NodeOf(prefabKey);
  const MyObject* prefab = nullptr;
  // Kept as text instead of passed on, so that RegisterPool can raise one error holding key, path
  // and reason.
  try {
    prefab = engine::TemplateLibrary::Load(node.Path).GetComponent<MyObject>();
  } catch (const std::exception& error) {
    loadError = error.what();
  }
  engine::Log::Info("myPoolObject {}, {}", prefab == nullptr ? "True" : "False", node.Path);
  return prefab;
}

MyObjectPool& MyPrefabLoader::PoolFor(const std::string& prefabKey) {
  if (MyObjectPool* pool = FindPool(prefabKey)) return *pool;
  std::string loadError;
  const MyObject* prefab = GetPrefab(prefabKey, loadError);
  return RegisterPool(prefabKey, prefab, loadError);
}

MyObjectPool& MyPrefabLoader::RegisterPool(const std::string& prefabKey, const MyObject* prefab, const std::string& loadError) {
  // Checked before anything is stored: a failed key stays without a pool, so the next request for
  // it tries the load again.
  if (prefab == nullptr) {
    // The failure travels in the exception (and from there in the request's handle), so it is
    // reported once, by whoever receives it.
    throw std::runtime_error(fmt::format("{} template at {} is missing or has no MyObject{}{}", prefabKey, NodeOf(prefabKey).Path,
                                         loadError.empty() ? "" : ": ", loadError));
  }
  auto pool = std::make_unique<MyObjectPool>();
  pool->Init(*prefab, GetGameObject());
  MyObjectPool& registered = *pool;
  _poolDic.emplace(prefabKey, std::move(pool));
  return registered;
}

namespace {

// Takes the key out of the loading set however the load ends: done, failed, or its task
// cancelled because the registry was deactivated.
class LoadingMark {
 public:
  LoadingMark(std::set<std::string>& loading, std::string key) : _loading(loading), _key(std::move(key)) {
    // Inserts the member, because the parameter has already been moved from.
    _loading.insert(_key);
  }
  ~LoadingMark() { _loading.erase(_key); }
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;

 private:
  std::set<std::string>& _loading;
  std::string _key;
};

}  // namespace

engine::Task MyPrefabLoader::LoadPoolAsync(std::string prefabKey) {
  // An unknown key throws here, before the key is marked as loading.
  const std::string path = NodeOf(prefabKey).Path;
  auto request = engine::TemplateLibrary::LoadAsync(path);
  {
    // The mark covers just the wait. Requests for the same key wait in DeliverAsync until it is
    // gone and then look for the pool; nothing suspends between its removal and RegisterPool, so
    // they find the pool or know that the load failed.
    LoadingMark loading(_loadingPrefabKey, prefabKey);
    co_await engine::Until([&request] { return request->IsDone(); });
  }
  const MyObject* prefab = request->Template() ? request->Template()->GetComponent<MyObject>() : nullptr;
  RegisterPool(prefabKey, prefab, request->Failed() ? request->Error() : std::string());
}

}  // namespace game
