#pragma once
// On the root of every template made through the template registry: remembers the pool that
// made the object and its run-wide id, and gives the object back to that pool on release.
// The user of a handed-out object owns it until it calls Release_MyObject, once.

#include "engine/core/Component.h"
#include "engine/core/Uncopied.h"
#include "game/base/CallbackList.h"

namespace game {

class MyObjectPool;

class MyObject : public engine::Component {
  ENGINE_COMPONENT(MyObject)

 public:
  MyObject() = default;

  // Called by the pool that made this object.
  void Init_MyObject(MyObjectPool& myObjectPool);
  // Runs the release handlers, then hands the object to its pool. Throws for an object that no
  // pool made.
  void Release_MyObject();
  int Id_MyObject() const { return _id; }
  MyObjectPool* Pool() const { return _myObjectPool; }

  // Run when the object is released, before its pool deactivates it.
  CallbackList<> OnRelease_MyObject;

  // How many objects every pool together has made so far.
  static int MadeCount() { return _commonId_MyPoolObject; }

 private:
  static inline int _commonId_MyPoolObject = 0;
  // A copy is a new object: no pool, and no id until its pool gives it one.
  engine::Uncopied<MyObjectPool*> _myObjectPool;
  engine::Uncopied<int> _id = -1;
};

}  // namespace game
