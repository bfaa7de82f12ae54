/*
 * Sends login, logout and toast requests to static methods of the companion class, and turns the
 * text messages that come back into a toast and an event. A request begins with Init, which looks
 * the handles up again, and goes through CallSucceeded, where interop errors are caught and
 * logged. The message receiver is registered from Awake to OnDestroy, while Instance is set only
 * between enabling and disabling.
 */
#include "game/platform/AndroidBridge.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/platform/MessageChannel.h"
#include "game/base/MyEvents.h"
#include "game/base/MyLogger.h"

namespace game {
namespace {

using engine::platform::InteropArgument;
using engine::platform::InteropClass;

struct KnownMessage {
  std::string_view Message;
  std::string_view Toast;
  MyEvents::EventKey Event;
};

// Only login_success leads to OnLoginSuccess. The other four raise the same OnLogout, so the toast
// is what tells the player which refusal it was.
constexpr std::array<KnownMessage, 5> Messages{{
    {"login_success", "登录成功", MyEvents::EventKey::OnLoginSuccess},
    {"login_failed", "登录失败", MyEvents::EventKey::OnLogout},
    {"logout", "您已退出当前账号", MyEvents::EventKey::OnLogout},
    {"time_limit", "游玩时长已达上限", MyEvents::EventKey::OnLogout},
    {"not_now", "当前时段不可游玩", MyEvents::EventKey::OnLogout},
}};

const KnownMessage* FindMessage(std::string_view value) {
  for (const KnownMessage& known : Messages) {
    if (known.Message == value) return &known;
  }
  return nullptr;
}

}  // namespace

void AndroidBridge::Awake() {
  engine::platform::MessageChannel::AddReceiver(ResponseOperation, *this, &AndroidBridge::AndroidResponse);
}

void AndroidBridge::OnEnable() { Instance = this; }

void AndroidBridge::OnDisable() {
  // Another bridge may have been enabled since; clearing without this test would unpublish that
  // one.
  if (Instance == this) Instance = nullptr;
}

void AndroidBridge::OnDestroy() { engine::platform::MessageChannel::RemoveReceivers(*this); }

bool AndroidBridge::RequestTapTapLoginWithCurrentAccount() {
  // Unlike the interactive login, a failure here raises no event: the caller learns of it only
  // from the false.
  if (!Init()) return false;
  const std::array<InteropArgument, 1> arguments{currentActivity};
  return Call("TryPlayWithCurrentAccount", arguments);
}

void AndroidBridge::RequestTapTapLogin() {
  // Init reads the current activity: the arguments are built after it, never before.
  if (!Init()) {
    RaiseRefusal();
    return;
  }
  const std::array<InteropArgument, 1> arguments{currentActivity};
  // Only a call that did not go through counts as a refusal. The companion's own boolean answer is
  // dropped, since no result pointer is passed.
  if (!CallSucceeded("RequestTapTapLogin", arguments)) RaiseRefusal();
}

void AndroidBridge::RequestTapTapLogout() {
  // Init reads the current activity: the arguments are built after it, never before.
  if (!Init()) {
    RaiseRefusal();
    return;
  }
  const std::array<InteropArgument, 1> arguments{currentActivity};
  if (!CallSucceeded("RequestTapTapLogout", arguments)) RaiseRefusal();
}

void AndroidBridge::ShowToast(std::string_view value) {
  if (!Init()) return;
  const std::array<InteropArgument, 2> arguments{currentActivity, value};
  Call("ShowToast", arguments);
}

void AndroidBridge::Test() {
  MyLogger::AddLog("start try android", MyLogger::LogType::Debug);
  if (!Init()) return;
  const std::array<InteropArgument, 1> arguments{currentActivity};
  Call("ShowToast", arguments);
  MyLogger::AddLog("after ShowToast", MyLogger::LogType::Debug);
  Call("GoToTestActivity", arguments);
}

void AndroidBridge::AndroidResponse(std::string_view value) {
  MyLogger::AddLog(std::string("toast ").append(value), MyLogger::LogType::Debug);
  const KnownMessage* known = FindMessage(value);
  // An unknown message ends here, with a log line but no toast and no event.
  if (known == nullptr) return;
  // A message may come before any request made the handles: make them now.
  if (orvixBridge.has_value() || Init()) {
    const std::array<InteropArgument, 2> arguments{currentActivity, known->Toast};
    Call("ShowToast", arguments);
  }
  // Stands outside the if, so the event goes out even when the handles can't be made and no toast
  // appears.
  MyEvents::Call(known->Event);
}

bool AndroidBridge::Init() {
  try {
    orvixPlayer = InteropClass::Find(InteropClass::PlayerClassName);
    orvixBridge = InteropClass::Find(CompanionClassName);
    currentActivity = orvixPlayer->GetStaticObjectField("currentActivity");
    return true;
  } catch (const engine::platform::InteropError& error) {
    // AndroidResponse takes a filled orvixBridge to mean that the handles are usable. The class
    // may have been found before reading the activity failed, so it is emptied again.
    orvixBridge.reset();
    ReportFailure("Init", error);
    return false;
  }
}

bool AndroidBridge::Call(std::string_view method, engine::platform::InteropArguments arguments) {
  // Stays false when the call throws, so callers can't tell a failed call from a companion that
  // answered false.
  bool result = false;
  CallSucceeded(method, arguments, &result);
  return result;
}

bool AndroidBridge::CallSucceeded(std::string_view method, engine::platform::InteropArguments arguments,
                                  bool* result) {
  try {
    // Init must have succeeded before this: dereferencing an empty optional is undefined
    // behaviour.
    const bool answer = orvixBridge->CallStaticBoolean(method, arguments);
    if (result != nullptr) *result = answer;
    return true;
  } catch (const engine::platform::InteropError& error) {
    ReportFailure(method, error);
    return false;
  }
}

void AndroidBridge::ReportFailure(std::string_view what, const std::exception& error) {
  // The set is keyed by name alone, so a second failure of the same method is dropped even if its
  // error text differs.
  if (!_reported.emplace(what).second) return;
  MyLogger::AddLog(std::string("platform call ").append(what).append(" failed: ").append(error.what()),
                   MyLogger::LogType::Error);
}

void AndroidBridge::RaiseRefusal() { MyEvents::Call(MyEvents::EventKey::OnLogout); }

}  // namespace game
