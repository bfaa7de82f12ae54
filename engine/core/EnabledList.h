#pragma once
// The enabled components of one kind, in the order they were enabled. A component adds itself
// from OnEnable and takes itself out from OnDisable and from its destructor (an object the
// scene had to drop without OnDisable still leaves no dangling entry), so a per-frame pass walks
// this list instead of the whole scene tree. Removing leaves a hole, filled by the next
// Compact, so a walk keeps the enable order and a removal costs nothing but a store; the list
// keeps its capacity, so steady enabling and disabling allocates nothing.
//
// Each component holds a Slot: where it stands in the list. A copied component starts unlisted.

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
 public:
  class Slot {
   public:
    Slot() = default;
    Slot(const Slot& /*other*/) {}
    Slot& operator=(const Slot& /*other*/) { return *this; }
    bool Listed() const { return _index != Unlisted; }

   private:
    friend class EnabledList;
    static constexpr std::size_t Unlisted = static_cast<std::size_t>(-1);
    std::size_t _index = Unlisted;
  };

  // Lists `item` once; a listed item stays where it is.
  void Add(T& item, Slot& slot) {
    if (slot.Listed()) return;
    slot._index = _items.size();
    _items.push_back(&item);
    _slots.push_back(&slot);
  }

  void Remove(Slot& slot) {
    if (!slot.Listed()) return;
    _items[slot._index] = nullptr;
    _slots[slot._index] = nullptr;
    ++_holes;
    slot._index = Slot::Unlisted;
  }

  // Closes the holes and returns the listed items, in enable order. Valid until the next Add
  // or Remove.
  const std::vector<T*>& Items() {
    if (_holes > 0) Compact();
    return _items;
  }

  std::size_t Count() const { return _items.size() - _holes; }

 private:
  void Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
      if (_items[i] == nullptr) continue;
      _slots[i]->_index = kept;
      _items[kept] = _items[i];
      _slots[kept] = _slots[i];
      ++kept;
    }
    _items.resize(kept);
    _slots.resize(kept);
    _holes = 0;
  }

  std::vector<T*> _items;
  std::vector<Slot*> _slots;
  std::size_t _holes = 0;
};

}  // namespace engine
