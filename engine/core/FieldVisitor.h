#pragma once
// One declaration of a component's fields serves loading from files, copying with reference
// remapping and debug dumps: a component's VisitFields names each field once, and each use is
// a visitor. Visitors override only what they care about (the copier only references).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// A list of references seen through its untyped elements, so visitors can size and fill it.
class ReferenceListAccess {
 public:
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual WeakBase& At(std::size_t index) = 0;

 protected:
  ~ReferenceListAccess() = default;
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
  virtual void Field(std::string_view /*name*/, std::vector<std::string>& /*value*/) {}
  virtual void Reference(std::string_view /*name*/, WeakBase& /*reference*/, const ReferenceKind& /*kind*/) {}
  // By default a list is visited element by element as "name[i]".
  virtual void ReferenceList(std::string_view name, ReferenceListAccess& list, const ReferenceKind& kind) {
    for (std::size_t i = 0; i < list.Size(); ++i) Reference(name, list.At(i), kind);
  }
};

template <class T>
const ReferenceKind& ReferenceKindOf();

// Declares a reference field: Reference(visitor, "glyphpane", glyphpane).
template <class T>
void Reference(FieldVisitor& visitor, std::string_view name, Weak<T>& reference) {
  visitor.Reference(name, reference, ReferenceKindOf<T>());
}

// Declares a list of references: ReferenceList(visitor, "buttons", buttons).
template <class T>
void ReferenceList(FieldVisitor& visitor, std::string_view name, std::vector<Weak<T>>& list) {
  class Access final : public ReferenceListAccess {
   public:
    explicit Access(std::vector<Weak<T>>& items) : _items(items) {}
    std::size_t Size() const override { return _items.size(); }
    void Resize(std::size_t size) override { _items.resize(size); }
    WeakBase& At(std::size_t index) override { return _items[index]; }

   private:
    std::vector<Weak<T>>& _items;
  } access(list);
  visitor.ReferenceList(name, access, ReferenceKindOf<T>());
}

// Declares an enumeration field; it is stored and loaded as its integer value.
template <class E>
void EnumField(FieldVisitor& visitor, std::string_view name, E& value) {
  int number = static_cast<int>(value);
  visitor.Field(name, number);
  value = static_cast<E>(number);
}

}  // namespace engine
