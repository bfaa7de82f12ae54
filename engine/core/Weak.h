#pragma once
// Weak<T>: a reference to a scene object or component that reads as empty once its target
// has been destroyed. Cheap to copy (two integers); resolving is one table lookup.

#include "engine/core/Object.h"

namespace engine {

// The untyped part, so that field visitors can remap any reference during copying.
class WeakBase {
 public:
  WeakBase() = default;
  explicit WeakBase(const Object* target) : _id(target ? target->Id() : ObjectId{}) {}

  Object* GetObject() const { return Object::Resolve(_id); }
  ObjectId Id() const { return _id; }
  bool IsEmpty() const { return GetObject() == nullptr; }
  void ResetObject(const Object* target) { _id = target ? target->Id() : ObjectId{}; }

 protected:
  ObjectId _id;
};

template <class T>
class Weak : public WeakBase {
 public:
  Weak() = default;
  Weak(T* target) : WeakBase(target) {}  // NOLINT(google-explicit-constructor): reads like a pointer

  // Only types derived from Object reach the table, and a Weak<T> is only ever set from a T.
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& other) const { return _id == other._id; }
  Weak& operator=(T* target) {
    ResetObject(target);
    return *this;
  }
};

}  // namespace engine
