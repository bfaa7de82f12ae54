#pragma once
// Maps the type names that template and scene files use ("Text", "Rigidbody") to factories.
// Each library registers its components with one call at start-up (for example
// engine::ui::RegisterComponents()); registration is explicit because self-registering
// statics in static libraries are dropped by the linker when nothing else refers to them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  template <class T>
  static void Register() {
    Register(T::StaticTypeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
  // Registering a name again replaces its factory (the same type registered twice is harmless).
  static void Register(std::string_view typeName, Factory factory);

  // A new component of that type, or nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view typeName);
  static bool Contains(std::string_view typeName);
  static std::vector<std::string> TypeNames();
};

}  // namespace engine
