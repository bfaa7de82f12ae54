#include "game/core/MyEvents.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <limits>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

constexpr std::size_t KeyCount = 7;
constexpr std::uint64_t NotRemoved = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t NoEntry = std::numeric_limits<std::uint32_t>::max();

static_assert(std::is_trivially_copyable_v<MyEvents::Value>, "payloads are plain stack arrays");
static_assert(std::is_trivially_copyable_v<MyEvents::CommonEvent>);

}  // namespace

// A call sees the list as it stood when it began, without copying it: it walks only the entries
// that were there then (new ones are appended past its end), and skips those removed before it
// began. Every Remove and Call takes the next epoch to tell "before" from "during". A removed
// entry stays in place as a gap, so the indices a running call walks stay valid and a removal
// never shifts the list; the gaps are squeezed out, in one pass, once they outnumber the live
// entries and no call of the key is running, which keeps removal amortised O(1).
struct MyEvents::Entry {
  CommonEvent Handler;
  std::uint64_t Removed;

  bool InListAt(std::uint64_t epoch) const { return epoch < Removed; }
  bool InList() const { return Removed == NotRemoved; }
};

// For each distinct handler in a key's list, the index of its newest entry still in the list:
// an open-addressing table with linear probing, at most half full, so Remove finds the entry
// it takes without walking the list. Grows only when a key holds more handlers than ever.
class MyEvents::HandlerIndex {
 public:
  // Makes `entry` the newest of `handler`; returns the one it replaces (or NoEntry).
  std::uint32_t SetNewest(const CommonEvent& handler, std::uint32_t entry) {
    if ((_used + 1) * 2 > _slots.size()) Grow();
    Slot& slot = _slots[Probe(handler)];
    const std::uint32_t previous = slot.Used ? slot.Newest : NoEntry;
    if (!slot.Used) ++_used;
    slot = Slot{handler, entry, true};
    return previous;
  }
  // Takes the newest entry of `handler` out (NoEntry when it has none): the next newer one,
  // from `previousEqual`, takes its place, or the handler is forgotten.
  std::uint32_t TakeNewest(const CommonEvent& handler, const std::vector<std::uint32_t>& previousEqual) {
    if (_slots.empty()) return NoEntry;
    const std::size_t slot = Probe(handler);
    if (!_slots[slot].Used) return NoEntry;
    const std::uint32_t newest = _slots[slot].Newest;
    const std::uint32_t next = previousEqual[newest];
    if (next != NoEntry) {
      _slots[slot].Newest = next;
    } else {
      Erase(slot);
    }
    return newest;
  }
  // Room for `handlers` distinct handlers without growing.
  void Reserve(std::size_t handlers) {
    while (_slots.size() < handlers * 2) Grow();
  }
  // Forgets every handler, keeping the room.
  void Clear() {
    for (Slot& slot : _slots) slot.Used = false;
    _used = 0;
  }

 private:
  struct Slot {
    CommonEvent Handler{nullptr, nullptr};
    std::uint32_t Newest = NoEntry;
    bool Used = false;
  };

  std::size_t Home(const CommonEvent& handler) const {
    std::uint64_t hash = handler.Hash();
    hash ^= hash >> 31;
    return static_cast<std::size_t>(hash) & (_slots.size() - 1);
  }
  // The slot holding `handler`, or the free slot where it would go.
  std::size_t Probe(const CommonEvent& handler) const {
    std::size_t slot = Home(handler);
    while (_slots[slot].Used && !(_slots[slot].Handler == handler)) slot = (slot + 1) & (_slots.size() - 1);
    return slot;
  }
  // Backward-shift deletion: later slots of the probe run move up so no search stops early.
  void Erase(std::size_t hole) {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; _slots[next].Used; next = (next + 1) & mask) {
      const std::size_t home = Home(_slots[next].Handler);
      // The slot may fill the hole unless its home lies cyclically in (hole, next].
      const bool homeBetween = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (homeBetween) continue;
      _slots[hole] = _slots[next];
      hole = next;
    }
    _slots[hole].Used = false;
    --_used;
  }
  void Grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    _used = 0;
    for (const Slot& slot : old) {
      if (slot.Used) SetNewest(slot.Handler, slot.Newest);
    }
  }

  std::vector<Slot> _slots;
  std::size_t _used = 0;
};

struct MyEvents::KeyList {
  bool Registered = false;
  std::vector<Entry> Entries;
  // Beside each entry, the newest older entry with an equal handler (or NoEntry); all of those
  // are still in the list, since removal always takes the newest equal entry. Kept apart so a
  // call walks entries no larger than it needs.
  std::vector<std::uint32_t> PreviousEqual;
  HandlerIndex Index;
  int RunningCalls = 0;
  std::size_t RemovedCount = 0;
};

struct MyEvents::Table {
  std::array<KeyList, KeyCount> Lists;
  std::uint64_t Epoch = 0;
};

// Keeps the running-call count right when a handler throws, and squeezes out the gaps left by
// removals once the outermost call of the key ends.
class MyEvents::CallScope {
 public:
  explicit CallScope(KeyList& list) : _list(list) { ++_list.RunningCalls; }
  ~CallScope() {
    if (--_list.RunningCalls == 0) CompactIfSparse(_list);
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

void MyEvents::CompactIfSparse(KeyList& list) {
  if (list.RemovedCount * 2 <= list.Entries.size()) return;
  std::erase_if(list.Entries, [](const Entry& entry) { return !entry.InList(); });
  list.RemovedCount = 0;
  // Indices moved: rebuild each handler's chain in list order.
  list.Index.Clear();
  list.PreviousEqual.resize(list.Entries.size());
  for (std::size_t i = 0; i < list.Entries.size(); ++i) {
    list.PreviousEqual[i] = list.Index.SetNewest(list.Entries[i].Handler, static_cast<std::uint32_t>(i));
  }
}

void MyEvents::Regist(EventKey key, CommonEvent e) {
  const auto index = static_cast<std::size_t>(key);
  if (index >= KeyCount) throw std::invalid_argument(fmt::format("unknown event key {}", static_cast<std::int32_t>(key)));
  KeyList& list = TheTable().Lists[index];
  if (list.Entries.size() >= NoEntry) throw std::length_error("too many handlers for one event key");
  list.Registered = true;
  const auto entry = static_cast<std::uint32_t>(list.Entries.size());
  list.Entries.push_back(Entry{e, NotRemoved});
  list.PreviousEqual.push_back(list.Index.SetNewest(e, entry));
}

void MyEvents::Reserve(EventKey key, std::size_t handlers) {
  const auto index = static_cast<std::size_t>(key);
  if (index >= KeyCount) throw std::invalid_argument(fmt::format("unknown event key {}", static_cast<std::int32_t>(key)));
  KeyList& list = TheTable().Lists[index];
  if (list.Entries.capacity() >= handlers) return;
  // Doubling room: growing it a few handlers at a time stays linear.
  const std::size_t room = std::max(handlers, list.Entries.capacity() * 2);
  list.Entries.reserve(room);
  list.PreviousEqual.reserve(room);
  list.Index.Reserve(room);
}

void MyEvents::Remove(EventKey key, CommonEvent e) {
  KeyList* list = Find(key);
  if (list == nullptr) throw std::runtime_error("try remove not contains event");
  const std::uint32_t newest = list->Index.TakeNewest(e, list->PreviousEqual);
  if (newest == NoEntry) return;
  // The newest entry of a list no call is walking simply goes, as a component toggled on and
  // off does; any other leaves a gap.
  if (list->RunningCalls == 0 && newest + 1 == list->Entries.size()) {
    list->Entries.pop_back();
    list->PreviousEqual.pop_back();
    return;
  }
  list->Entries[newest].Removed = ++TheTable().Epoch;
  ++list->RemovedCount;
  if (list->RunningCalls == 0) CompactIfSparse(*list);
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
