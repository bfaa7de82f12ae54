// The login panel in the shipped Main.scene with the desktop store companion: its button
// hides it and logs in; a companion that cannot be reached counts as a refusal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game/ui/Login_UI.h"
#include "game/ui/Start_UI.h"
#include "tests/game/core/GameFixture.h"

using game::Login_UI;
using testing::ElementsAre;

namespace {

class Login_UITest : public testing::Test, public testing_support::GameFixture {};

}  // namespace

TEST_F(Login_UITest, TheButtonHidesThePanelAndTheLoginAnswerShowsTheStartPanel) {
  Login_UI::Instance->OnLoginButtonClicked();
  EXPECT_FALSE(Login_UI::Instance->IsShown());
  EXPECT_FALSE(game::Start_UI::Instance->IsShown()) << "nothing shows before the answer";
  RunFrames(1);
  EXPECT_TRUE(game::Start_UI::Instance->IsShown());
  EXPECT_THAT(Toasts, ElementsAre("登录成功"));
  EXPECT_TRUE(std::filesystem::exists(Data / "Account.json"));
}

TEST_F(Login_UITest, ACompanionThatCannotBeReachedBringsTheLoginPanelBackWithoutStopping) {
  engine::platform::InteropClass::Unregister(companion::StoreCompanion::ClassName);
  Login_UI::Instance->OnLoginButtonClicked();
  RunFrames(1);
  EXPECT_TRUE(Login_UI::Instance->IsShown());
  EXPECT_FALSE(game::Start_UI::Instance->IsShown());
  EXPECT_TRUE(Toasts.empty());
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "platform call"));
}
