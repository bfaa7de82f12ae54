#include "engine/core/Object.h"

namespace engine {
namespace {

struct Slot {
  Object* Target = nullptr;
  std::uint32_t Generation = 1;
};

// Single-threaded by design: every object lives on the main thread.
struct ObjectTable {
  std::vector<Slot> Slots{Slot{}};  // slot 0 stays empty so a default id resolves to nothing
  std::vector<std::uint32_t> Free;

  ObjectId Acquire(Object* target) {
    std::uint32_t index;
    if (Free.empty()) {
      index = static_cast<std::uint32_t>(Slots.size());
      Slots.push_back(Slot{});
    } else {
      index = Free.back();
      Free.pop_back();
    }
    Slots[index].Target = target;
    return ObjectId{index, Slots[index].Generation};
  }

  void Release(ObjectId id) {
    Slot& slot = Slots[id.Index];
    slot.Target = nullptr;
    if (++slot.Generation == 0) slot.Generation = 1;
    Free.push_back(id.Index);
  }
};

// Never destroyed: objects held by other statics (the template cache, game singletons) die
// at exit in an order no one controls, and each of them still gives its slot back.
ObjectTable& Table() {
  static ObjectTable* const table = new ObjectTable;
  return *table;
}

}  // namespace

Object::Object() : _id(Table().Acquire(this)) {}
Object::Object(const Object&) : _id(Table().Acquire(this)) {}
Object::~Object() { Table().Release(_id); }

Object* Object::Resolve(ObjectId id) {
  ObjectTable& table = Table();
  if (id.Index >= table.Slots.size()) return nullptr;
  const Slot& slot = table.Slots[id.Index];
  return slot.Generation == id.Generation ? slot.Target : nullptr;
}

}  // namespace engine
