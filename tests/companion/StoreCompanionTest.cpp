#include "companion/StoreCompanion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/companion/CompanionFixture.h"
#include "tests/support/LogCapture.h"

using companion::StoreCompanion;
using engine::platform::InteropArgument;
using engine::platform::InteropClass;
using engine::platform::InteropError;
using testing::ElementsAre;
using testing_support::LogCapture;

namespace {

// RecordToast is a free function with no object of its own, so what it receives goes into this
// list. The list outlives a single test, and a test that reads it must clear it first.
std::vector<std::string> toasts;
void RecordToast(std::string_view text) { toasts.emplace_back(text); }

class StoreCompanionTest : public testing_support::CompanionFixture {
 protected:
  // Passes the activity as the only argument, which the login, logout and silent login calls use.
  // A method that needs more, such as ShowToast, is called directly.
  bool Call(StoreCompanion& companion, std::string_view method) {
    const std::array<InteropArgument, 1> arguments{InteropClass::DesktopActivity};
    return companion.CallStatic(method, arguments);
  }
  // Reads the file afresh on each call. A missing or broken file makes the parser throw, which
  // fails the test.
  nlohmann::json AccountJson() const {
    std::ifstream in(data / "Account.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
};

}  // namespace

TEST_F(StoreCompanionTest, WithoutARememberedAccountTheSilentLoginSaysNoAndSendsNothing) {
  StoreCompanion companion(data.Path());
  EXPECT_FALSE(Call(companion, "TryPlayWithCurrentAccount"));
  // The frames give a late answer the chance to appear; false must mean that none follows.
  for (int frame = 0; frame < 10; ++frame) companion.DeliverLoads();
  EXPECT_TRUE(TakeAnswers().empty());
}

TEST_F(StoreCompanionTest, LoginRemembersTheAccountInAPrivateFileWithoutSecretsInTheLog) {
  LogCapture log;
  StoreCompanion companion(data.Path());
  Call(companion, "RequestTapTapLogin");
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  struct stat status {};
  ASSERT_EQ(::stat((data / "Account.json").c_str(), &status), 0);
  // The mask keeps the permission bits alone: 0600 lets the owner read and write and gives group
  // and others nothing.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  const nlohmann::json account = AccountJson();
  EXPECT_EQ(account["DisplayName"], companion::AccountFile::LoginName());
  const std::string session = account["SessionId"];
  // 64 lower-case hexadecimal digits, which is 32 bytes written as text.
  EXPECT_EQ(session.size(), 64u);
  EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The log was captured from before the companion was built, so this covers all lines of the
  // login. The session must not appear even as part of a longer line.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.Text.find(session), std::string::npos) << line.Text;
  // No temporary file may stay beside the finished account file.
  EXPECT_FALSE(std::filesystem::exists(data / "Account.json.tmp"));
}

TEST_F(StoreCompanionTest, TheAccountIsRememberedAcrossRunsAndTheSilentLoginAnswersAFewFramesLater) {
  // This companion is a temporary, gone at the end of the statement, so the next one has just the
  // data folder to remember the account by.
  StoreCompanion(data.Path()).CallStatic("RequestTapTapLogin",
                                          std::array<InteropArgument, 1>{InteropClass::DesktopActivity});
  TakeAnswers();
  StoreCompanion nextRun(data.Path());
  EXPECT_TRUE(Call(nextRun, "TryPlayWithCurrentAccount"));
  // Counting from 1 delivers one frame fewer than SilentLoginFrames. If that were 3, two frames
  // would pass without an answer and the third, below, would bring it.
  for (int frame = 1; frame < StoreCompanion::SilentLoginFrames; ++frame) nextRun.DeliverLoads();
  EXPECT_TRUE(TakeAnswers().empty());
  nextRun.DeliverLoads();
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  EXPECT_TRUE(nextRun.LoggedIn());
}

TEST_F(StoreCompanionTest, LogoutForgetsTheAccountSoTheNextRunMustLogIn) {
  StoreCompanion companion(data.Path());
  Call(companion, "RequestTapTapLogin");
  Call(companion, "RequestTapTapLogout");
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success", "logout"));
  EXPECT_FALSE(std::filesystem::exists(data / "Account.json"));
  EXPECT_FALSE(companion.LoggedIn());
  // The temporary companion lives until the whole check is done, and dereferencing it gives Call
  // the modifiable reference it asks for.
  EXPECT_FALSE(Call(*std::make_unique<StoreCompanion>(data.Path()), "TryPlayWithCurrentAccount"));
}

struct BadAccount {
  const char* Name;
  const char* Text;  // null: a folder where the file belongs
};

class StoreCompanionBadAccountTest : public StoreCompanionTest, public testing::WithParamInterface<BadAccount> {};

// Whatever is wrong with the file, it means "not logged in": one warning naming it, the file
// kept aside for a look, no silent login, and a login that then works.
TEST_P(StoreCompanionBadAccountTest, AnyBadAccountFileMeansNotLoggedInAndIsKeptAside) {
  const BadAccount& bad = GetParam();
  const auto file = data / "Account.json";
  if (bad.Text != nullptr) std::ofstream(file, std::ios::binary) << bad.Text;
  else std::filesystem::create_directory(file);
  LogCapture log;
  StoreCompanion companion(data.Path());
  EXPECT_FALSE(Call(companion, "TryPlayWithCurrentAccount"));
  for (int frame = 0; frame < 10; ++frame) companion.DeliverLoads();
  EXPECT_TRUE(TakeAnswers().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file.string()));
  const auto aside = data / "Account.json.corrupt";
  if (bad.Text != nullptr) {
    std::ifstream in(aside, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), bad.Text);
  } else {
    EXPECT_TRUE(std::filesystem::is_directory(aside));
  }
  Call(companion, "RequestTapTapLogin");
  EXPECT_THAT(TakeAnswers(), ElementsAre("login_success"));
  EXPECT_EQ(AccountJson()["DisplayName"], companion::AccountFile::LoginName());
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreCompanionBadAccountTest,
    testing::Values(BadAccount{"NotJson", "{ not json"}, BadAccount{"Empty", ""},
                    BadAccount{"SessionIdNumber", R"({"DisplayName": "a", "SessionId": 5})"},
                    BadAccount{"SessionIdNull", R"({"DisplayName": "a", "SessionId": null})"},
                    BadAccount{"SessionIdObject", R"({"DisplayName": "a", "SessionId": {"x": 1}})"},
                    BadAccount{"SessionIdEmpty", R"({"DisplayName": "a", "SessionId": ""})"},
                    BadAccount{"NoDisplayName", R"({"SessionId": "ab12"})"},
                    BadAccount{"DisplayNameNumber", R"({"DisplayName": 7, "SessionId": "ab12"})"},
                    BadAccount{"AList", R"(["a", "ab12"])"}, BadAccount{"AFolder", nullptr}),
    [](const testing::TestParamInfo<BadAccount>& file) { return std::string(file.param.Name); });

TEST_F(StoreCompanionTest, ToastsGoToTheGamesToastSink) {
  toasts.clear();
  StoreCompanion companion(data.Path());
  companion.SetToastSink(&RecordToast);
  // The activity comes first and the text second. The text is not ASCII, so the check also shows
  // that its bytes arrive unchanged.
  const std::array<InteropArgument, 2> arguments{InteropClass::DesktopActivity, std::string_view("登录成功")};
  companion.CallStatic("ShowToast", arguments);
  EXPECT_THAT(toasts, ElementsAre("登录成功"));
}

TEST_F(StoreCompanionTest, CallsWithoutTheActivityOrToUnknownMethodsAreInteropErrors) {
  StoreCompanion companion(data.Path());
  // The method exists but the activity is missing; the next call has the activity but an unknown
  // method. Both must throw, so neither mistake passes for a refused login.
  EXPECT_THROW(companion.CallStatic("RequestTapTapLogin", {}), InteropError);
  EXPECT_THROW(Call(companion, "Fly"), InteropError);
  EXPECT_THROW(companion.StaticObjectField("currentActivity"), InteropError);
}
