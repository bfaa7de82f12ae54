#pragma once
// The rows of one panel list, taken from the template registry's pool of one key and given
// back to it: Match makes the list exactly `count` rows long, asking the registry only for what
// neither the rows nor the requests still pending cover. Requests live here, not in the fill
// task, so a fill stopped by hiding the panel leaves them pending and the next fill attaches
// them: nothing is asked for twice, no row is lost, none is attached twice. Owned by its panel.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Uncopied.h"
#include "engine/core/Weak.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "game/world/MyObject.h"
#include "game/world/MyPrefabLoader.h"

namespace game {

template <class Row>
class PooledRows {
 public:
  using Request = std::shared_ptr<MyPrefabLoader::TaskData<MyObject>>;

  // `requestLogLine`, when given, goes to the log as each request is taken up, before its row
  // is waited for ("load bag item" for the bag).
  explicit PooledRows(std::string prefabKey, std::string requestLogLine = {})
      : _prefabKey(std::move(prefabKey)), _requestLogLine(std::move(requestLogLine)) {}
  PooledRows(const PooledRows& other) : _prefabKey(other._prefabKey), _requestLogLine(other._requestLogLine) {}
  PooledRows& operator=(const PooledRows&) = delete;

  std::size_t Count() const { return _rows.size(); }
  std::size_t Pending() const { return _pending.size(); }
  Row& At(std::size_t index) const { return *_rows[index]; }
  const std::string& PrefabKey() const { return _prefabKey; }

  // Grows or shrinks the list to `count` rows under `content`. `attach(row)` runs once for each
  // row as it joins (already under content, scale 1, active); `detach(row)` once for each row
  // before it goes back to its pool. Waits, a frame at a time, only for rows not yet delivered.
  template <class Attach, class Detach>
  engine::Task Match(std::size_t count, engine::GameObject* content, Attach attach, Detach detach) {
    if (content == nullptr) throw std::logic_error("the " + _prefabKey + " list has no content object");
    RequestMissing(count);
    while (!_pending.empty()) {
      const Request request = _pending.front();
      if (!_requestLogLine.empty()) engine::Log::Info("{}", _requestLogLine);
      // By reference: the frame holds the handle, and the wait copies nothing that owns.
      if (!request->IsSettled()) co_await engine::Until([&request] { return request->IsSettled(); });
      // Another fill may have taken this request while this one waited: attach each once.
      if (!Take(request)) continue;
      if (request->data != nullptr) Attach_(*request->data, *content, attach);
    }
    ShrinkTo(count, detach);
  }

  // Gives rows from the end back to their pool until `count` remain.
  template <class Detach>
  void ShrinkTo(std::size_t count, Detach detach) {
    while (_rows.size() > count) {
      Row* row = _rows.back().Get();
      _rows.pop_back();
      if (row == nullptr) continue;
      detach(*row);
      if (auto* pooled = row->GetGameObject().template GetComponent<MyObject>()) pooled->Release_MyObject();
    }
  }

 private:
  void RequestMissing(std::size_t count) {
    MyPrefabLoader* loader = MyPrefabLoader::Instance;
    if (loader == nullptr) throw std::logic_error("no template registry is enabled for the " + _prefabKey + " list");
    for (std::size_t have = _rows.size() + _pending.size(); have < count; ++have) {
      Request request = MyPrefabLoader::MakeTaskData();
      loader->Get_Async(_prefabKey, request);
      _pending.push_back(std::move(request));
    }
  }

  bool Take(const Request& request) {
    const auto found = std::find(_pending.begin(), _pending.end(), request);
    if (found == _pending.end()) return false;
    _pending.erase(found);
    return true;
  }

  template <class Attach>
  void Attach_(MyObject& delivered, engine::GameObject& content, Attach& attach) {
    Row* row = delivered.GetGameObject().template GetComponent<Row>();
    if (row == nullptr) {
      delivered.Release_MyObject();
      throw std::runtime_error("the " + _prefabKey + " template has no " + std::string(Row::StaticTypeName) + " component");
    }
    engine::GameObject& object = row->GetGameObject();
    object.SetParent(&content, false);
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    object.SetActive(true);
    _rows.emplace_back(row);
    attach(*row);
  }

  std::string _prefabKey;
  std::string _requestLogLine;
  std::vector<engine::Weak<Row>> _rows;
  std::vector<Request> _pending;
};

}  // namespace game
