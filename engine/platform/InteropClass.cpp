/*
 * Resolves class names to backends through one process-wide map and forwards field reads and
 * static calls to the backend found. The map starts with the desktop player class; Register and
 * Unregister change it while the program runs. A handle shares ownership of its backend, so it
 * keeps working after its name is replaced or removed.
 */
#include "engine/platform/InteropClass.h"

#include <fmt/format.h>

#include <map>

namespace engine::platform {
namespace {

// The desktop's player class: one activity, nothing else.
class DesktopPlayer final : public InteropBackend {
 public:
  InteropObject StaticObjectField(std::string_view field) override {
    if (field == "currentActivity") return InteropClass::DesktopActivity;
    throw InteropError(fmt::format("no static field '{}' in class '{}'", field, InteropClass::PlayerClassName));
  }
  bool CallStatic(std::string_view method, InteropArguments) override {
    throw InteropError(fmt::format("no static method '{}' in class '{}'", method, InteropClass::PlayerClassName));
  }
};

// Built on first use, so the player class is present before any lookup or registration. The
// transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<InteropBackend>, std::less<>>& Classes() {
  static std::map<std::string, std::shared_ptr<InteropBackend>, std::less<>> classes{
      {std::string(InteropClass::PlayerClassName), std::make_shared<DesktopPlayer>()}};
  return classes;
}

}  // namespace

InteropClass InteropClass::Find(std::string_view name) {
  const auto& classes = Classes();
  const auto found = classes.find(name);
  if (found == classes.end()) throw InteropError(fmt::format("no class '{}'", name));
  return InteropClass(std::string(name), found->second);
}

void InteropClass::Register(std::string_view name, std::shared_ptr<InteropBackend> backend) {
  Classes().insert_or_assign(std::string(name), std::move(backend));
}

void InteropClass::Unregister(std::string_view name) {
  auto& classes = Classes();
  // Erases by iterator, as find accepts a string_view key; an unknown name is ignored.
  if (const auto found = classes.find(name); found != classes.end()) classes.erase(found);
}

InteropObject InteropClass::GetStaticObjectField(std::string_view field) const { return _backend->StaticObjectField(field); }

bool InteropClass::CallStaticBoolean(std::string_view method, InteropArguments arguments) const {
  return _backend->CallStatic(method, arguments);
}

void InteropClass::CallStaticVoid(std::string_view method, InteropArguments arguments) const {
  // The boolean is dropped, so a caller learns of failure only through an exception.
  _backend->CallStatic(method, arguments);
}

}  // namespace engine::platform
