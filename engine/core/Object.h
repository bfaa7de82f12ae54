#pragma once
// Base of everything a weak reference can point at (scene objects and components).
// Each live object owns one slot of the object table; a slot's generation changes when the
// object dies, so a stale reference reads as empty instead of dangling.

#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with a slot of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId Id() const { return _id; }

  // Resolves a reference; nullptr when the object it named is gone.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId _id;
};

}  // namespace engine
