#pragma once
// One declaration of a component's fields serves loading from files, copying with reference
// remapping and debug dumps: a component's VisitFields names each field once, and each use is
// a visitor. Visitors override only what they care about (the copier only references).

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class GameObject;

// What a reference field may point at: a GameObject, or a component of one type.
struct ReferenceKind {
  std::string_view TypeName;
  // The object of this kind on `gameObject`, or nullptr (the first component of the type).
  Object* (*PickOn)(GameObject& gameObject);
  // Whether `object` is of this kind.
  bool (*Accepts)(Object& object);
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view /*name*/, bool& /*value*/) {}
  virtual void Field(std::string_view /*name*/, int& /*value*/) {}
  virtual void Field(std::string_view /*name*/, float& /*value*/) {}
  virtual void Field(std::string_view /*name*/, std::string& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vector2& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vector3& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Vector4& /*value*/) {}
  virtual void Field(std::string_view /*name*/, Quaternion& /*value*/) {}
  virtual void Reference(std::string_view /*name*/, WeakBase& /*reference*/, const ReferenceKind& /*kind*/) {}
};

template <class T>
const ReferenceKind& ReferenceKindOf();

// Declares a reference field: Reference(visitor, "glyphpane", glyphpane).
template <class T>
void Reference(FieldVisitor& visitor, std::string_view name, Weak<T>& reference) {
  visitor.Reference(name, reference, ReferenceKindOf<T>());
}

// Declares an enumeration field; it is stored and loaded as its integer value.
template <class E>
void EnumField(FieldVisitor& visitor, std::string_view name, E& value) {
  int number = static_cast<int>(value);
  visitor.Field(name, number);
  value = static_cast<E>(number);
}

}  // namespace engine
