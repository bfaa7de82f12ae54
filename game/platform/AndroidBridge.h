#pragma once
// The game's side of the store companion class: asks it for a silent or interactive login, a
// logout or a toast, and turns its answers (messages through the platform's message channel,
// delivered between frames) into a toast and a login event on the bus. One per scene, on the
// object the companion addresses; published in Instance while enabled.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/InteropClass.h"

namespace game {

class AndroidBridge : public engine::Component {
  ENGINE_COMPONENT(AndroidBridge)

 public:
  static inline AndroidBridge* Instance = nullptr;
  static constexpr std::string_view CompanionClassName = "com.Tamberwick.Morrowhilldon.OrvixBridge";
  static constexpr std::string_view ResponseOperation = "AndroidResponse";

  AndroidBridge() = default;
  // A copy makes its own handles when it first needs them.
  AndroidBridge(const AndroidBridge& other) : engine::Component(other) {}

  // True when the companion has started a login with the known account (its answer comes
  // later); false when none is under way or the call failed.
  bool RequestTapTapLoginWithCurrentAccount();
  void RequestTapTapLogin();
  void RequestTapTapLogout();
  void ShowToast(std::string_view value);
  // A diagnostic nothing in the game calls.
  void Test();

  // The companion's answer; a known message shows its toast, then raises its event.
  void AndroidResponse(std::string_view value);

  std::optional<engine::platform::InteropClass> orvixPlayer;
  std::optional<engine::platform::InteropClass> orvixBridge;
  engine::platform::InteropObject currentActivity;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Fresh handles; false (logged once) when the classes cannot be reached.
  bool Init();
  // Calls a companion method; a failure is logged once per method and answers false.
  bool Call(std::string_view method, engine::platform::InteropArguments arguments);
  // The same, telling whether the call went through (its result in `result` when given).
  bool CallSucceeded(std::string_view method, engine::platform::InteropArguments arguments, bool* result = nullptr);
  void ReportFailure(std::string_view what, const std::exception& error);
  // A refused request, as the companion would answer it: the login events show the login panel.
  static void RaiseRefusal();

  std::set<std::string, std::less<>> _reported;
};

}  // namespace game
