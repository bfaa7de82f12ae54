/*
 * Serves the bridge's named static calls and posts login results and refusals back as messages.
 * Arguments are checked before a call changes anything. A login, whether asked for directly or
 * counted down by DeliverLoads, ends in AnswerLogin, where the policy decides whether _loggedIn
 * becomes true. While it is true, DeliverLoads asks the policy again on each call, until a refusal
 * or a logout clears it.
 */
#include "companion/StoreCompanion.h"

#include <fmt/format.h>

#include <variant>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageChannel.h"

namespace companion {

using engine::platform::InteropArguments;
using engine::platform::InteropError;
using engine::platform::InteropObject;

engine::platform::InteropObject StoreCompanion::StaticObjectField(std::string_view field) {
  throw InteropError(fmt::format("no static field '{}' in class '{}'", field, ClassName));
}

// The result carries meaning for TryPlayWithCurrentAccount alone; the other known methods return
// false even when they succeed.
bool StoreCompanion::CallStatic(std::string_view method, InteropArguments arguments) {
  if (method == "TryPlayWithCurrentAccount") {
    RequireActivity(method, arguments, 1);
    return TryPlayWithCurrentAccount();
  }
  if (method == "RequestTapTapLogin") {
    RequireActivity(method, arguments, 1);
    RequestLogin();
    return false;
  }
  if (method == "RequestTapTapLogout") {
    RequireActivity(method, arguments, 1);
    RequestLogout();
    return false;
  }
  if (method == "ShowToast") {
    ShowToast(arguments);
    return false;
  }
  if (method == "GoToTestActivity") {
    RequireActivity(method, arguments, 1);
    engine::Log::Info("GoToTestActivity: a desktop has no test activity");
    return false;
  }
  throw InteropError(fmt::format("no static method '{}' in class '{}'", method, ClassName));
}

void StoreCompanion::DeliverLoads() {
  // -1 means no silent login is pending. From 3 the count goes to 2, 1 and 0, so the third call
  // answers; if that login succeeds, the play-time check below runs in the same call.
  if (_framesToSilentLogin > 0 && --_framesToSilentLogin == 0) {
    _framesToSilentLogin = -1;
    AnswerLogin();
  }
  if (!_loggedIn) return;
  const std::string_view refusal = _policy.CheckDuringPlay(engine::Clock::NowTicks());
  if (refusal.empty()) return;
  // Cleared here so that the next frame returns early and the refusal is posted once.
  _loggedIn = false;
  Answer(refusal);
}

// True promises an answer later, not a login: the policy may still refuse. False posts nothing.
bool StoreCompanion::TryPlayWithCurrentAccount() {
  if (!_account.Load()) return false;
  _framesToSilentLogin = SilentLoginFrames;
  return true;
}

void StoreCompanion::RequestLogin() {
  if (!_account.Load()) {
    try {
      const Account account = _account.Remember();
      engine::Log::Info("store companion: remembered the account of {}", account.DisplayName);
    } catch (const std::exception& error) {
      engine::Log::Error("store companion: {}", error.what());
      Answer("login_failed");
      return;
    }
  }
  AnswerLogin();
}

void StoreCompanion::RequestLogout() {
  // A silent login still counting down would otherwise log the player in after this logout.
  _framesToSilentLogin = -1;
  if (_loggedIn) _policy.Stop(engine::Clock::NowTicks());
  _loggedIn = false;
  _account.Forget();
  Answer("logout");
}

void StoreCompanion::ShowToast(InteropArguments arguments) {
  // Two arguments whose second is not a text fall through to the one-argument check below and
  // throw.
  if (arguments.size() == 2 && std::holds_alternative<std::string_view>(arguments[1])) {
    RequireActivity("ShowToast", arguments.first(1), 1);
    const std::string_view text = std::get<std::string_view>(arguments[1]);
    if (_toast != nullptr) _toast(text);
    else engine::Log::Info("toast: {}", text);
    return;
  }
  RequireActivity("ShowToast", arguments, 1);
  engine::Log::Info("ShowToast without a text: nothing to show");
}

void StoreCompanion::AnswerLogin() {
  const std::string_view refusal = _policy.CheckAtLogin(engine::Clock::NowTicks());
  _loggedIn = refusal.empty();
  Answer(_loggedIn ? std::string_view("login_success") : refusal);
}

void StoreCompanion::Answer(std::string_view message) {
  engine::platform::MessageChannel::Post(BridgeObjectName, ResponseOperation, message);
}

void StoreCompanion::RequireActivity(std::string_view method, InteropArguments arguments, std::size_t count) {
  // The order of the tests matters: arguments[0] needs a non-empty list, and std::get throws when
  // the value is of another type.
  const bool activityFirst = !arguments.empty() && std::holds_alternative<InteropObject>(arguments[0]) &&
                             !std::get<InteropObject>(arguments[0]).IsNull();
  if (arguments.size() != count || !activityFirst) {
    throw InteropError(fmt::format("{}.{}: expects the current activity{}", ClassName, method,
                                   count == 2 ? " and a text" : ""));
  }
}

}  // namespace companion
