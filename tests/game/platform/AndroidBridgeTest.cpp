/*
 * Checks the bridge between the game and its Android companion class in both directions. Requests
 * go out through InteropClass to a fake companion, and answers come back as text messages that the
 * bridge turns into a toast and a game event. Companion calls and events are written to one
 * journal, so its order shows which came first. Tests that make a request only as preparation
 * clear the journal before the step they check.
 */
#include "game/platform/AndroidBridge.h"

#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/platform/MessageChannel.h"
#include "game/base/MyEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResetGameState.h"

using engine::platform::InteropClass;
using engine::platform::InteropError;
using engine::platform::InteropObject;
using engine::platform::MessageChannel;
using game::AndroidBridge;
using game::MyEvents;
using testing::ElementsAre;
using testing_support::LogCapture;

namespace {

// What the bridge did, in order: companion calls and raised events.
std::vector<std::string> journal;

void OnLoginSuccess(MyEvents::Objs) { journal.push_back("event OnLoginSuccess"); }
void OnLogout(MyEvents::Objs) { journal.push_back("event OnLogout"); }

// Stands in for the companion class; methods listed in Missing throw as a missing method does.
class FakeCompanion final : public engine::platform::InteropBackend {
 public:
  InteropObject StaticObjectField(std::string_view) override { throw InteropError("no field"); }
  bool CallStatic(std::string_view method, engine::platform::InteropArguments arguments) override {
    // Checked before anything is written, so a call to a missing method leaves no line in the
    // journal and no activity.
    if (std::find(Missing.begin(), Missing.end(), method) != Missing.end()) throw InteropError("no such method");
    std::string line(method);
    if (!arguments.empty()) Activities.push_back(std::get<InteropObject>(arguments[0]).Handle);
    // The first argument is expected to be the activity. A call without one, or with a null one,
    // is marked in its journal line, so every expected line lacking this mark also proves that a
    // real activity was passed.
    if (arguments.empty() || std::get<InteropObject>(arguments[0]).IsNull()) line += " without activity";
    // The second argument is the text of a toast. For example, ShowToast with an activity and 你好
    // is written as "ShowToast 你好".
    if (arguments.size() > 1) line.append(" ").append(std::get<std::string_view>(arguments[1]));
    journal.push_back(line);
    // The same answer goes back for every method, not only for the silent login.
    return TryPlayAnswer;
  }
  // Methods that act as if the companion class did not have them.
  std::vector<std::string> Missing;
  bool TryPlayAnswer = true;
  std::vector<std::uint64_t> Activities;  // the activity each call was handed
};

// Stands in for the engine's player class, with an activity the test changes as the platform may.
class FakePlayer final : public engine::platform::InteropBackend {
 public:
  // Answers with the activity whatever field is asked for.
  InteropObject StaticObjectField(std::string_view) override { return Activity; }
  bool CallStatic(std::string_view, engine::platform::InteropArguments) override { throw InteropError("no such method"); }
  InteropObject Activity = InteropClass::DesktopActivity;
};

class AndroidBridgeTest : public testing::Test {
 protected:
  // The companion is registered before the bridge is created, and the event handlers are bound
  // again for each test, after the reset.
  void SetUp() override {
    journal.clear();
    testing_support::ResetGameState();
    MyEvents::Regist(MyEvents::EventKey::OnLoginSuccess, MyEvents::CommonEvent::Bind<&OnLoginSuccess>());
    MyEvents::Regist(MyEvents::EventKey::OnLogout, MyEvents::CommonEvent::Bind<&OnLogout>());
    InteropClass::Register(AndroidBridge::CompanionClassName, companion);
    // The object's name is part of the contract: messages through the channel are addressed to it
    // by this name.
    bridge = &app.GetScene().CreateObject("AndroidBridge").AddComponent<AndroidBridge>();
  }
  void TearDown() override {
    InteropClass::Unregister(AndroidBridge::CompanionClassName);
    testing_support::ResetGameState();
  }

  engine::Application app{engine::ApplicationSettings{}};
  // Shared with the InteropClass registry, so the fixture can still read and change the fake after
  // it is unregistered.
  std::shared_ptr<FakeCompanion> companion = std::make_shared<FakeCompanion>();
  // Not owned here; it belongs to an object in app's scene.
  AndroidBridge* bridge = nullptr;
};

struct MessageCase {
  const char* Message;
  const char* Toast;
  // The whole journal line, with its "event " prefix, as the handlers above write it.
  const char* Event;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.Message; }

class AndroidBridgeMessageTest : public AndroidBridgeTest, public testing::WithParamInterface<MessageCase> {};

}  // namespace

TEST_P(AndroidBridgeMessageTest, AKnownMessageShowsItsToastThenRaisesItsEvent) {
  bridge->RequestTapTapLogin();
  // Drops the line of the login request, so only the reaction to the message is compared.
  journal.clear();
  bridge->AndroidResponse(GetParam().Message);
  EXPECT_THAT(journal, ElementsAre(std::string("ShowToast ") + GetParam().Toast, GetParam().Event));
}

// Only login_success raises OnLoginSuccess. A failed login, a logout and both play-time limits all
// end in OnLogout and differ only in their toast.
INSTANTIATE_TEST_SUITE_P(Messages, AndroidBridgeMessageTest,
                         testing::Values(MessageCase{"login_success", "登录成功", "event OnLoginSuccess"},
                                         MessageCase{"login_failed", "登录失败", "event OnLogout"},
                                         MessageCase{"logout", "您已退出当前账号", "event OnLogout"},
                                         MessageCase{"time_limit", "游玩时长已达上限", "event OnLogout"},
                                         MessageCase{"not_now", "当前时段不可游玩", "event OnLogout"}));

class AndroidBridgeIgnoredTest : public AndroidBridgeTest, public testing::WithParamInterface<const char*> {};

TEST_P(AndroidBridgeIgnoredTest, AnUnknownMessageDoesNothingAtAll) {
  bridge->RequestTapTapLogin();
  journal.clear();
  bridge->AndroidResponse(GetParam());
  EXPECT_TRUE(journal.empty());
}

// Near misses of real messages: other capitals, a trailing space, nothing at all. A message has to
// match exactly.
INSTANTIATE_TEST_SUITE_P(Messages, AndroidBridgeIgnoredTest,
                         testing::Values("Login_success", "LOGOUT", "", "logout ", "hello"));

TEST_F(AndroidBridgeTest, AMessageBeforeAnyRequestIsStillToastedAndRaised) {
  bridge->AndroidResponse("time_limit");
  // No request has come before, yet the toast's line carries no "without activity" mark, so the
  // bridge must get an activity for the toast by itself.
  EXPECT_THAT(journal, ElementsAre("ShowToast 游玩时长已达上限", "event OnLogout"));
}

TEST_F(AndroidBridgeTest, AMessageThroughTheChannelReachesTheBridgesObject) {
  // Post is given only names and text; DeliverTo then supplies the scene in which the named object
  // is found.
  MessageChannel::Post("AndroidBridge", AndroidBridge::ResponseOperation, "login_success");
  MessageChannel::DeliverTo(app.GetScene());
  EXPECT_THAT(journal, ElementsAre("ShowToast 登录成功", "event OnLoginSuccess"));
}

TEST_F(AndroidBridgeTest, RequestsPassTheCurrentActivityAndTheSilentLoginAnswerUnchanged) {
  // Both answers are tried, so a bridge that returned a fixed value would fail one of the two
  // checks.
  companion->TryPlayAnswer = false;
  EXPECT_FALSE(bridge->RequestTapTapLoginWithCurrentAccount());
  companion->TryPlayAnswer = true;
  EXPECT_TRUE(bridge->RequestTapTapLoginWithCurrentAccount());
  bridge->RequestTapTapLogout();
  bridge->ShowToast("你好");
  // Writes the last two journal lines: a ShowToast with the activity as its only argument, then
  // GoToTestActivity.
  bridge->Test();
  EXPECT_THAT(journal, ElementsAre("TryPlayWithCurrentAccount", "TryPlayWithCurrentAccount", "RequestTapTapLogout",
                                   "ShowToast 你好", "ShowToast", "GoToTestActivity"));
}

// Each request reads the current activity before it builds its arguments: a first login gets
// one, and no request gets the activity of the request before it.
TEST_F(AndroidBridgeTest, LoginAndLogoutHandTheCompanionTheActivityOfTheirOwnRequest) {
  auto player = std::make_shared<FakePlayer>();
  InteropClass::Register(InteropClass::PlayerClassName, player);
  player->Activity = InteropObject{7};
  bridge->RequestTapTapLogin();
  player->Activity = InteropObject{8};
  bridge->RequestTapTapLogout();
  player->Activity = InteropObject{9};
  bridge->RequestTapTapLogin();
  // Replaces the player with a fresh one that has the desktop activity, so later tests do not get
  // activity 9.
  InteropClass::Register(InteropClass::PlayerClassName, std::make_shared<FakePlayer>());
  EXPECT_THAT(companion->Activities, ElementsAre(7u, 8u, 9u));
  EXPECT_THAT(journal, ElementsAre("RequestTapTapLogin", "RequestTapTapLogout", "RequestTapTapLogin"));
}

TEST_F(AndroidBridgeTest, WithoutTheCompanionClassTheSilentLoginIsARefusalLoggedOnce) {
  // The bridge already exists at this point, so the class has to be looked up when the request is
  // made. Each request returns false, but the error is logged for the first one only.
  InteropClass::Unregister(AndroidBridge::CompanionClassName);
  LogCapture log;
  EXPECT_FALSE(bridge->RequestTapTapLoginWithCurrentAccount());
  EXPECT_FALSE(bridge->RequestTapTapLoginWithCurrentAccount());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no class"));
}

TEST_F(AndroidBridgeTest, AMissingLoginMethodIsARefusalThatShowsTheLoginPanelAgain) {
  companion->Missing = {"RequestTapTapLogin", "TryPlayWithCurrentAccount"};
  LogCapture log;
  bridge->RequestTapTapLogin();
  bridge->RequestTapTapLogin();
  EXPECT_FALSE(bridge->RequestTapTapLoginWithCurrentAccount());
  // Both failed login requests raise OnLogout. The silent login raises nothing and reports its
  // failure through its return value, so there are two events for three failures.
  EXPECT_THAT(journal, ElementsAre("event OnLogout", "event OnLogout"));
  // Three calls fail but only two methods are missing, and the repeated login failure is not
  // logged again.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "once per failing method";
}

TEST_F(AndroidBridgeTest, AMissingToastMethodStillRaisesTheEvent) {
  companion->Missing = {"ShowToast"};
  bridge->AndroidResponse("logout");
  // The missing toast leaves no journal line, and its error must not keep the bridge from going on
  // to the event.
  EXPECT_THAT(journal, ElementsAre("event OnLogout"));
}
