#include "game/base/MyEvents.h"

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

// Where each entry of a list goes when the removed ones are squeezed out: per block of 64
// entries, the place of its first kept entry and which of its entries are kept. Small enough
// (a fiftieth of the list) to stay cached while the index, in slot order, asks for every entry.
class MyEvents::EntryMoves {
 public:
  // Squeezes the removed entries out of `entries` and `beside` (a list kept beside it), in one
  // pass that notes where each kept entry goes.
  template <class Beside>
  void Squeeze(std::vector<Entry>& entries, std::vector<Beside>& beside) {
    const std::size_t blocks = (entries.size() + 63) / 64;
    _firstKept.resize(blocks);
    _kept.resize(blocks);
    std::uint32_t kept = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
      _firstKept[block] = kept;
      const std::size_t end = std::min(entries.size(), (block + 1) * 64);
      std::uint64_t bits = 0;
      for (std::size_t i = block * 64; i < end; ++i) {
        if (!entries[i].InList()) continue;
        bits |= std::uint64_t{1} << (i % 64);
        entries[kept] = entries[i];
        beside[kept] = beside[i];
        ++kept;
      }
      _kept[block] = bits;
    }
    entries.erase(entries.begin() + kept, entries.end());
    beside.resize(kept);
  }
  // The new place of kept entry `entry`.
  std::uint32_t Of(std::uint32_t entry) const {
    const std::uint64_t before = _kept[entry / 64] & ((std::uint64_t{1} << (entry % 64)) - 1);
    return _firstKept[entry / 64] + Count(before);
  }
  void Reserve(std::size_t entries) {
    _firstKept.reserve((entries + 63) / 64);
    _kept.reserve((entries + 63) / 64);
  }

 private:
  // Set bits, without depending on the processor having an instruction for it.
  static std::uint32_t Count(std::uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::uint32_t>((bits * 0x0101010101010101ull) >> 56);
  }

  std::vector<std::uint32_t> _firstKept;
  std::vector<std::uint64_t> _kept;
};

// For each distinct handler in a key's list, the index of its newest entry still in the list:
// an open-addressing table with linear probing, at most half full, so Remove finds the entry
// it takes without walking the list. A slot is eight bytes, the entry's index and the low half
// of the handler's hash (which also gives its home slot), so the table of a long list stays
// small enough to be cached; a slot whose hash matches is confirmed against its entry, which the
// removal reads anyway. Grows only when a key holds more handlers than ever.
class MyEvents::HandlerIndex {
 public:
  // Makes `entry` (already in `entries`) the newest of `handler`; returns the one it replaces (or NoEntry).
  std::uint32_t SetNewest(const CommonEvent& handler, std::uint32_t entry, const std::vector<Entry>& entries) {
    if ((_used + 1) * 2 > _slots.size()) Grow();
    const std::uint32_t hash = HashOf(handler);
    Slot& slot = _slots[Probe(handler, hash, entries)];
    const std::uint32_t previous = slot.Newest;
    if (previous == NoEntry) ++_used;
    slot = Slot{entry, hash};
    return previous;
  }
  // Takes the newest entry of `handler` out (NoEntry when it has none): the next newer one,
  // from `previousEqual`, takes its place, or the handler is forgotten.
  std::uint32_t TakeNewest(const CommonEvent& handler, const std::vector<Entry>& entries,
                           const std::vector<std::uint32_t>& previousEqual) {
    if (_slots.empty()) return NoEntry;
    const std::size_t slot = Probe(handler, HashOf(handler), entries);
    const std::uint32_t newest = _slots[slot].Newest;
    if (newest == NoEntry) return NoEntry;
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
  // After the list was squeezed: every entry moved as `moves` says.
  void Renumber(const EntryMoves& moves) {
    for (Slot& slot : _slots) {
      if (slot.Newest != NoEntry) slot.Newest = moves.Of(slot.Newest);
    }
  }

 private:
  struct Slot {
    std::uint32_t Newest = NoEntry;  // NoEntry: a free slot
    std::uint32_t Hash = 0;
  };

  static std::uint32_t HashOf(const CommonEvent& handler) {
    std::uint64_t hash = handler.Hash();
    hash ^= hash >> 31;
    return static_cast<std::uint32_t>(hash);
  }
  std::size_t Home(std::uint32_t hash) const { return hash & (_slots.size() - 1); }
  // The slot holding `handler`, or the free slot where it would go.
  std::size_t Probe(const CommonEvent& handler, std::uint32_t hash, const std::vector<Entry>& entries) const {
    std::size_t slot = Home(hash);
    while (_slots[slot].Newest != NoEntry &&
           !(_slots[slot].Hash == hash && entries[_slots[slot].Newest].Handler == handler)) {
      slot = (slot + 1) & (_slots.size() - 1);
    }
    return slot;
  }
  // Backward-shift deletion: later slots of the probe run move up so no search stops early.
  void Erase(std::size_t hole) {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; _slots[next].Newest != NoEntry; next = (next + 1) & mask) {
      const std::size_t home = Home(_slots[next].Hash);
      // The slot may fill the hole unless its home lies cyclically in (hole, next].
      const bool homeBetween = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (homeBetween) continue;
      _slots[hole] = _slots[next];
      hole = next;
    }
    _slots[hole].Newest = NoEntry;
    --_used;
  }
  // Every slot moves to its home in the larger table; no entry needs to be read for it.
  void Grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& moving : old) {
      if (moving.Newest == NoEntry) continue;
      std::size_t slot = Home(moving.Hash);
      while (_slots[slot].Newest != NoEntry) slot = (slot + 1) & (_slots.size() - 1);
      _slots[slot] = moving;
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
  // Where the entries went when the list was last squeezed; kept for its room.
  EntryMoves Moves;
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
  // The entries still in the list move up in order; the chains of equal handlers and the index
  // keep pointing at the same entries through where each one went (every entry they name is
  // still in the list, since removal always takes the newest equal one).
  list.Moves.Squeeze(list.Entries, list.PreviousEqual);
  for (std::uint32_t& previous : list.PreviousEqual) {
    if (previous != NoEntry) previous = list.Moves.Of(previous);
  }
  list.Index.Renumber(list.Moves);
  list.RemovedCount = 0;
}

void MyEvents::Regist(EventKey key, CommonEvent e) {
  const auto index = static_cast<std::size_t>(key);
  if (index >= KeyCount) throw std::invalid_argument(fmt::format("unknown event key {}", static_cast<std::int32_t>(key)));
  KeyList& list = TheTable().Lists[index];
  if (list.Entries.size() >= NoEntry) throw std::length_error("too many handlers for one event key");
  list.Registered = true;
  const auto entry = static_cast<std::uint32_t>(list.Entries.size());
  list.Entries.push_back(Entry{e, NotRemoved});
  list.PreviousEqual.push_back(list.Index.SetNewest(e, entry, list.Entries));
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
  list.Moves.Reserve(room);
}

void MyEvents::Remove(EventKey key, CommonEvent e) {
  KeyList* list = Find(key);
  if (list == nullptr) throw std::runtime_error("try remove not contains event");
  const std::uint32_t newest = list->Index.TakeNewest(e, list->Entries, list->PreviousEqual);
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
