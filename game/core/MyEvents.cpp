#include "game/core/MyEvents.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

constexpr std::size_t KeyCount = 7;
constexpr std::uint64_t NotRemoved = std::numeric_limits<std::uint64_t>::max();

static_assert(std::is_trivially_copyable_v<MyEvents::Value>, "payloads are plain stack arrays");
static_assert(std::is_trivially_copyable_v<MyEvents::CommonEvent>);

}  // namespace

// A call sees the list as it stood when it began, without copying it: it walks only the entries
// that were there then (new ones are appended past its end), and skips those removed before it
// began. Every Remove and Call takes the next epoch to tell "before" from "during". Removed
// entries stay in place until no call of their key is running, so the indices a running call
// walks stay valid; with no call running, Remove erases at once.
struct MyEvents::Entry {
  CommonEvent Handler;
  std::uint64_t Removed;

  bool InListAt(std::uint64_t epoch) const { return epoch < Removed; }
  bool InList() const { return Removed == NotRemoved; }
};

struct MyEvents::KeyList {
  bool Registered = false;
  std::vector<Entry> Entries;
  int RunningCalls = 0;
  bool HasRemoved = false;
};

struct MyEvents::Table {
  std::array<KeyList, KeyCount> Lists;
  std::uint64_t Epoch = 0;
};

// Keeps the running-call count right when a handler throws, and erases the entries removed
// meanwhile once the outermost call of the key ends.
class MyEvents::CallScope {
 public:
  explicit CallScope(KeyList& list) : _list(list) { ++_list.RunningCalls; }
  ~CallScope() {
    if (--_list.RunningCalls == 0 && _list.HasRemoved) EraseRemoved(_list);
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  KeyList& _list;
};

MyEvents::Table& MyEvents::TheTable() {
  static Table table;
  return table;
}

MyEvents::KeyList* MyEvents::Find(EventKey key) {
  const auto index = static_cast<std::size_t>(key);
  if (index >= KeyCount) return nullptr;
  KeyList& list = TheTable().Lists[index];
  return list.Registered ? &list : nullptr;
}

void MyEvents::EraseRemoved(KeyList& list) {
  std::erase_if(list.Entries, [](const Entry& entry) { return !entry.InList(); });
  list.HasRemoved = false;
}

void MyEvents::Regist(EventKey key, CommonEvent e) {
  const auto index = static_cast<std::size_t>(key);
  if (index >= KeyCount) throw std::invalid_argument(fmt::format("unknown event key {}", static_cast<std::int32_t>(key)));
  KeyList& list = TheTable().Lists[index];
  list.Registered = true;
  list.Entries.push_back(Entry{e, NotRemoved});
}

void MyEvents::Remove(EventKey key, CommonEvent e) {
  KeyList* list = Find(key);
  if (list == nullptr) throw std::runtime_error("try remove not contains event");
  const auto last = std::find_if(list->Entries.rbegin(), list->Entries.rend(),
                                 [&e](const Entry& entry) { return entry.InList() && entry.Handler == e; });
  if (last == list->Entries.rend()) return;
  if (list->RunningCalls == 0) {
    list->Entries.erase(std::next(last).base());
    return;
  }
  last->Removed = ++TheTable().Epoch;
  list->HasRemoved = true;
}

void MyEvents::Call(EventKey key, Objs objs) {
  KeyList* list = Find(key);
  if (list == nullptr || list->Entries.empty()) return;
  const std::uint64_t epoch = ++TheTable().Epoch;
  CallScope scope(*list);
  // Entries that handlers append lie past `count`; the vector may move, so index it afresh.
  const std::size_t count = list->Entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& entry = list->Entries[i];
    if (!entry.InListAt(epoch)) continue;
    const CommonEvent handler = entry.Handler;
    handler(objs);
  }
}

void MyEvents::ThrowLengthNotOne() { throw std::runtime_error("objs length not 1"); }

void MyEvents::ResetForTests() {
  Table& table = TheTable();
  for (KeyList& list : table.Lists) {
    if (list.RunningCalls > 0) throw std::logic_error("cannot reset the event bus during a call");
  }
  for (KeyList& list : table.Lists) list = KeyList{};
}

void MyEvents::Value::ThrowNotA(const char* kind) {
  throw std::runtime_error(fmt::format("event value is not a {}", kind));
}

void MyEvents::Value::CheckObject(TypeId type) const {
  if (_kind != Kind::Object) throw std::runtime_error("event value is not an object");
  if (_type != type) throw std::runtime_error("event value holds an object of another type");
}

}  // namespace game
