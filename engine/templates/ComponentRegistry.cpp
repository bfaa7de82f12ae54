/*
 * Keeps one process-wide sorted map from type name to factory function; registration fills it, and
 * creation looks a name up and calls what it finds.
 */
#include "engine/templates/ComponentRegistry.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// The function-local static is built on first use, so a registration made during another file's
// static initialisation still finds a constructed map.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}

}  // namespace

void ComponentRegistry::Register(std::string_view typeName, Factory factory) {
  Factories().insert_or_assign(std::string(typeName), factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  auto found = Factories().find(typeName);
  return found == Factories().end() ? nullptr : found->second();
}

bool ComponentRegistry::Contains(std::string_view typeName) { return Factories().contains(typeName); }

std::vector<std::string> ComponentRegistry::TypeNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

}  // namespace engine
