#pragma once
// Finds the component of exactly type T on an object by its type name, which costs far less
// than the dynamic casts of GetComponent: the layout pass looks several up for every element
// in every frame. Only for the layout's own types, which are final so that the name is the
// whole story.

#include <type_traits>

#include "engine/core/Component.h"

namespace engine::ui {

template <class T>
T* ExactComponent(const GameObject& object) {
  static_assert(std::is_final_v<T>, "a subclass would carry another type name");
  for (const auto& component : object.Components()) {
    if (component->TypeName() == T::StaticTypeName && !component->IsDestroying()) return static_cast<T*>(component.get());
  }
  return nullptr;
}

}  // namespace engine::ui
