#pragma once
// The enabled components of one kind, in the order they were enabled. A component adds itself
// from OnEnable and takes itself out from OnDisable and from its destructor (an object the
// scene had to drop without OnDisable still leaves no dangling entry), so a per-frame pass walks
// this list instead of the whole scene tree. Removing leaves a hole, filled by the next
// Compact, so a walk keeps the enable order and a removal costs nothing but a store; the list
// keeps its capacity, so steady enabling and disabling allocates nothing.
//
// Each component holds a Slot: where it stands in the list. A copied component starts unlisted.
// A slot is made with its component, and the list keeps room for every component of its kind
// that exists, so enabling one later (a pooled damage number shown in a fight) never grows it:
// the room is made where objects are made, at loading and pool filling, not in steady frames.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
 public:
  class Slot {
   public:
    explicit Slot(EnabledList& list) : _list(&list) { list.KeepRoomForOneMore(); }
    Slot(const Slot& other) : Slot(*other._list) {}
    Slot& operator=(const Slot& /*other*/) { return *this; }
    ~Slot() { _list->Forget(*this); }
    bool Listed() const { return _index != Unlisted; }

   private:
    friend class EnabledList;
    static constexpr std::size_t Unlisted = static_cast<std::size_t>(-1);
    EnabledList* _list;
    std::size_t _index = Unlisted;
  };

  // Lists `item` once; a listed item stays where it is. When the list is full of holes (no
  // frame walked it, as in a headless run), they are closed first, so it never outgrows the
  // components that exist.
  void Add(T& item, Slot& slot) {
    if (slot.Listed()) return;
    if (_holes > 0 && _items.size() == _items.capacity()) Compact();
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
  // Room held: never less than the components of this kind that exist.
  std::size_t Room() const { return _items.capacity(); }

 private:
  void KeepRoomForOneMore() {
    ++_made;
    if (_made <= _items.capacity()) return;
    const std::size_t room = std::max(_made, 2 * _items.capacity());
    _items.reserve(room);
    _slots.reserve(room);
  }

  void Forget(Slot& slot) {
    Remove(slot);
    --_made;
  }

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
  std::size_t _made = 0;  // slots that exist
};

}  // namespace engine
