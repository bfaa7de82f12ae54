#pragma once
// The desktop stand-in for the store companion class: the platform bridge's calls reach it
// in-process under the companion's class name, and it answers through the message channel
// as the store would (login, logout, the play-time policy's refusals). The app makes one per
// run, registers it and joins it to the frame, where it sends delayed answers and checks the
// play time while someone is logged in. Toasts go to the sink the app plugs in.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "companion/AccountFile.h"
#include "companion/PlayTimePolicy.h"
#include "engine/base/FrameSystem.h"
#include "engine/platform/InteropClass.h"

namespace companion {

class StoreCompanion final : public engine::platform::InteropBackend, public engine::FrameSystem {
 public:
  static constexpr std::string_view ClassName = "com.Tamberwick.Morrowhilldon.OrvixBridge";
  // The scene object and operation the answers go to.
  static constexpr std::string_view BridgeObjectName = "AndroidBridge";
  static constexpr std::string_view ResponseOperation = "AndroidResponse";
  // A silent login answers this many frames after it was asked, as a store service would.
  static constexpr int SilentLoginFrames = 3;

  using ToastSink = void (*)(std::string_view text);

  explicit StoreCompanion(const std::filesystem::path& dataFolder) : _account(dataFolder), _policy(dataFolder) {}

  void SetToastSink(ToastSink sink) { _toast = sink; }
  bool LoggedIn() const { return _loggedIn; }
  const AccountFile& Accounts() const { return _account; }

  engine::platform::InteropObject StaticObjectField(std::string_view field) override;
  bool CallStatic(std::string_view method, engine::platform::InteropArguments arguments) override;

  // Sends a silent login's answer when due and checks the play time of a logged-in player.
  void DeliverLoads() override;

 private:
  bool TryPlayWithCurrentAccount();
  void RequestLogin();
  void RequestLogout();
  void ShowToast(engine::platform::InteropArguments arguments);
  void AnswerLogin();
  static void Answer(std::string_view message);
  static void RequireActivity(std::string_view method, engine::platform::InteropArguments arguments,
                              std::size_t count);

  AccountFile _account;
  PlayTimePolicy _policy;
  ToastSink _toast = nullptr;
  int _framesToSilentLogin = -1;
  bool _loggedIn = false;
};

}  // namespace companion
