#pragma once
// A handle to a platform class by name: read an object from a static field, call a static
// method with arguments and a boolean result. Behind it on a desktop is an in-process companion
// registered under the class's name; on Android a JNI backend would stand behind the same calls
// (FindClass, GetStaticFieldID, CallStaticBooleanMethod). Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine::platform {

// An object of the platform (the current activity); opaque to the game, null by default.
struct InteropObject {
  std::uint64_t Handle = 0;
  bool IsNull() const { return Handle == 0; }
  friend bool operator==(const InteropObject&, const InteropObject&) = default;
};

using InteropArgument = std::variant<InteropObject, std::string_view>;
using InteropArguments = std::span<const InteropArgument>;

// A missing class, field or method, or a call the platform side refused.
class InteropError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an in-process companion class implements. Unknown fields and methods throw InteropError.
class InteropBackend {
 public:
  virtual ~InteropBackend() = default;
  virtual InteropObject StaticObjectField(std::string_view field) = 0;
  // The method's boolean result; a method without one answers false.
  virtual bool CallStatic(std::string_view method, InteropArguments arguments) = 0;
};

class InteropClass {
 public:
  // The engine's own player class; its static field "currentActivity" is the app's activity.
  static constexpr std::string_view PlayerClassName = "org.morrowhilldon.engine.Player";
  static constexpr InteropObject DesktopActivity{1};

  // The class registered under `name`; InteropError "no class '<name>'" when there is none.
  static InteropClass Find(std::string_view name);
  // Makes `name` resolve to `backend` (replacing an earlier one); handles made before keep theirs.
  static void Register(std::string_view name, std::shared_ptr<InteropBackend> backend);
  static void Unregister(std::string_view name);

  const std::string& Name() const { return _name; }
  InteropObject GetStaticObjectField(std::string_view field) const;
  bool CallStaticBoolean(std::string_view method, InteropArguments arguments) const;
  void CallStaticVoid(std::string_view method, InteropArguments arguments) const;

 private:
  InteropClass(std::string name, std::shared_ptr<InteropBackend> backend)
      : _name(std::move(name)), _backend(std::move(backend)) {}

  std::string _name;
  std::shared_ptr<InteropBackend> _backend;
};

}  // namespace engine::platform
