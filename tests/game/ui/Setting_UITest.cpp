// The settings panel over a running game in the shipped Main.scene: save then close, close
// then quit, and the plain close, each bringing the controls back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "game/input/GameSettings.h"
#include "game/ui/Setting_UI.h"
#include "tests/game/core/GameFixture.h"

using game::Setting_UI;
using testing::ElementsAre;

namespace {

class Setting_UITest : public testing::Test, public testing_support::GameFixture {
 protected:
  void SetUp() override {
    LogInAndStartNewGame();
    Manager->Show_Setting_UI();
    ASSERT_TRUE(Panel().IsShown());
    // The controls must be off at this point, or the later checks that closing brings them back
    // would hold without the panel doing anything.
    ASSERT_FALSE(Manager->layer_RoleControl->ActiveSelf());
    // What the world looks like when the panel closes.
    Panel().OnClose.Add([this] {
      savedAtClose = std::filesystem::exists(SavePath());
      quitAtClose = engine::Application::QuitRequested();
      tipsAtClose = Tips.size();
    });
  }
  static Setting_UI& Panel() { return *Setting_UI::Instance; }

  // Samples taken inside the OnClose handler, not after it, so a test can tell what had already
  // happened when the panel closed from what came later.
  bool savedAtClose = false;
  bool quitAtClose = false;
  std::size_t tipsAtClose = 0;
};

}  // namespace

TEST_F(Setting_UITest, SaveWritesAndTipsBeforeThePanelCloses) {
  Panel().OnSaveButtonClicked();
  EXPECT_FALSE(Panel().IsShown());
  EXPECT_TRUE(savedAtClose);
  // A tip counted inside the close handler must have come before the close; together with
  // savedAtClose this fixes the order as save and tip first, then close.
  EXPECT_EQ(tipsAtClose, 1u);
  EXPECT_THAT(Tips, ElementsAre("已成功保存"));
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
}

TEST_F(Setting_UITest, ARefusedSaveStillClosesThePanelAfterItsTip) {
  Manager->Data->WarMapLayer = 2;
  Manager->Data->MapKey = "war_002";  // an uncleared battle map
  Panel().OnSaveButtonClicked();
  EXPECT_FALSE(Panel().IsShown());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(tipsAtClose, 1u);
  EXPECT_THAT(Tips, ElementsAre("请先击败敌人"));
}

TEST_F(Setting_UITest, QuitClosesThePanelBeforeTheApplicationQuits) {
  Panel().OnQuitButtonClicked();
  EXPECT_FALSE(Panel().IsShown());
  // False in the handler and true on the next line together prove that the quit request follows
  // the close.
  EXPECT_FALSE(quitAtClose);
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << "quitting does not save";
}

TEST_F(Setting_UITest, CloseHidesThePanelAndBringsTheControlsBack) {
  // Fires the button's own event instead of a panel method, so the wiring between the two is
  // tested as well.
  Panel().myItemButton_UI_Close->OnItemButtonClicked.Invoke();
  EXPECT_FALSE(Panel().IsShown());
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
  EXPECT_FALSE(savedAtClose);
}

// The rows follow the settings in use while the panel shows (F3 changes one behind it), the
// tabs switch the pages, and a reopened panel starts on its first page. Nobody listens here,
// so a step changes the settings in use and writes nothing.
TEST_F(Setting_UITest, TheRowsFollowTheSettingsInUseAndTheTabsSwitchThePages) {
  using Value = game::SettingValues::Value;
  RunFrames(1);
  engine::GameObject* values = App->GetScene().Find("UI/Setting/Box/Values");
  engine::GameObject* keys = App->GetScene().Find("UI/Setting/Box/Keys");
  ASSERT_TRUE(values != nullptr && keys != nullptr);
  EXPECT_TRUE(values->ActiveSelf());
  EXPECT_FALSE(keys->ActiveSelf());
  EXPECT_EQ(Panel().Shown(Value::ShowFps), "关");
  game::GameSettings::Active().ShowFps = true;
  RunFrames(1);
  EXPECT_EQ(Panel().Shown(Value::ShowFps), "开");
  Panel().StepButton(Value::MusicVolume, -1)->OnItemButtonClicked.Invoke();
  EXPECT_EQ(Panel().Shown(Value::MusicVolume), "50%");
  EXPECT_FALSE(std::filesystem::exists(Data.Path() / game::GameSettings::FileName));

  Panel().PageTab(Setting_UI::Page::Keys)->OnItemButtonClicked.Invoke();
  EXPECT_FALSE(values->ActiveSelf());
  EXPECT_TRUE(keys->ActiveSelf());
  EXPECT_EQ(Panel().ShownKey(game::KeyAction::Save), "Q");
  EXPECT_EQ(Panel().Notice(), "点击一个动作，再按下新的按键");
  Panel().KeyButton(game::KeyAction::Save)->OnItemButtonClicked.Invoke();
  Panel().Hide();
  Manager->Show_Setting_UI();
  EXPECT_EQ(Panel().ShownPage(), Setting_UI::Page::Values);
  EXPECT_EQ(Panel().WaitingFor(), std::nullopt) << "closing gave up the wait for a key";
}
