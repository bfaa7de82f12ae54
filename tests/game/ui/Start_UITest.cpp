// The start panel in the shipped Main.scene after a login: new game with and without a save
// (the held-back confirm of the question), continuing only a save that exists, and logout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/FileIO.h"
#include "engine/ui/Text.h"
#include "game/data/MyCommonData.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Start_UI.h"
#include "tests/game/core/GameFixture.h"

using game::Notice_UI;
using game::Start_UI;
using testing::ElementsAre;

namespace {

// The base adds the panel shortcuts and one saved game to return to. The panels are reached
// through their static Instance, so Panel and Notice may only be called once the scene is loaded,
// which the login helpers see to.
class Start_UITest : public testing::Test, public testing_support::GameFixture {
 protected:
  // A game on the home map, saved with 37 money more than a new game has, and the start
  // panel up again as after a new login.
  void SaveAGameAndComeBack() {
    LogInAndStartNewGame();
    // The extra 37 is what tells the two games apart later: a new game has 100 money, the saved
    // one 137.
    Manager->TheBagManager->AddPropNode(game::MyCommonData::MoneyPropID, 37);
    Manager->Save();
    // An ASSERT in a helper leaves only the helper. If this fails the calling test goes on, with
    // `saved` still null.
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    Manager->Show_Start_UI();
    // Holding the shared pointer keeps the old game alive, so a game made later cannot land at the
    // same address. The tests rely on that when they compare Manager->Data with `saved` to tell
    // whether another game was started.
    saved = Manager->Data;
  }
  static Start_UI& Panel() { return *Start_UI::Instance; }
  static Notice_UI& Notice() { return *Notice_UI::Instance; }
  std::string ConfirmLabel() const { return Notice().glyphcard_ConfirmButton->GetText(); }

  std::shared_ptr<game::GameData> saved;
};

}  // namespace

TEST_F(Start_UITest, WithoutASaveNewGameStartsAtOnceAndContinueIsNotOffered) {
  LogIn();
  EXPECT_FALSE(Panel().myItemButton_UI_ContinueGame->GetGameObject().ActiveSelf());
  // The handler is called directly although its button is hidden, so the handler itself has to
  // refuse when there is no save.
  Panel().OnContinueGameButtonClicked();
  EXPECT_TRUE(Panel().IsShown()) << "continue without a save does nothing";
  Panel().OnNewGameButtonClicked();
  EXPECT_FALSE(Notice().IsShown());
  EXPECT_FALSE(Panel().IsShown());
  ASSERT_NE(Manager->Data, nullptr);
  RunUntilMapReady();
  EXPECT_EQ(Manager->Data->MapKey, "home");
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
}

TEST_F(Start_UITest, WithASaveNewGameAsksAndHoldsTheConfirmBackFiveSecondsThenStartsAfresh) {
  SaveAGameAndComeBack();
  // The file's text is taken before the new game starts, to compare at the end: starting afresh
  // must leave the old save as it was on disk.
  const std::string file = engine::resources::FileIO::ReadAllText(SavePath());
  Panel().OnNewGameButtonClicked();
  ASSERT_TRUE(Notice().IsShown());
  EXPECT_EQ(Notice().glyphcard_Content->GetText(), "开始新游戏将清除已有的游戏存档，是否清除？");
  EXPECT_EQ(Notice().glyphcard_CancelButton->GetText(), "否");
  EXPECT_TRUE(Panel().IsShown()) << "the start panel stays under the question";
  // The list starts with the label on show when the question opens and then grows only when the
  // label changes, so hundreds of frames shrink to the steps of the countdown.
  std::vector<std::string> labels{ConfirmLabel()};
  int frames = 0;
  // The cap of 400 frames makes a countdown that never ends fail the checks below instead of
  // hanging the run.
  while (Notice().ConfirmButtonWaitTime() > 0 && frames < 400) {
    // Confirm is pressed before every frame of the wait, so each moment of the countdown is tried
    // and not just its start.
    Notice().OnConfirm();
    ASSERT_TRUE(Notice().IsShown()) << "a confirm during the countdown is ignored";
    RunFrames(1);
    ++frames;
    if (ConfirmLabel() != labels.back()) labels.push_back(ConfirmLabel());
  }
  // Five one-second steps of 60 frames, or 61 where the float sum falls just short of a second.
  EXPECT_GE(frames, 300);
  EXPECT_LE(frames, 305);
  // The loop stops with "0" as its last label. The change to 是 is looked for one frame later,
  // outside the loop, so that it does not enter `labels`.
  RunFrames(1);
  EXPECT_THAT(labels, ElementsAre("5", "4", "3", "2", "1", "0"));
  EXPECT_EQ(ConfirmLabel(), "是");
  EXPECT_EQ(Manager->Data, saved) << "nothing started while the question was open";
  Notice().OnConfirm();
  EXPECT_FALSE(Notice().IsShown());
  EXPECT_FALSE(Panel().IsShown());
  ASSERT_NE(Manager->Data, saved);
  // 100 is a new game's money. Had the saved game been carried over, this would read 137.
  EXPECT_EQ(Manager->TheBagManager->GetPropCount(game::MyCommonData::MoneyPropID), 100);
  EXPECT_EQ(engine::resources::FileIO::ReadAllText(SavePath()), file) << "the save stays until the next save";
}

TEST_F(Start_UITest, CancellingTheQuestionClosesOnlyTheQuestion) {
  SaveAGameAndComeBack();
  Panel().OnNewGameButtonClicked();
  Notice().OnCancel();
  EXPECT_FALSE(Notice().IsShown());
  EXPECT_TRUE(Panel().IsShown());
  // The same pointer as before means that no game was started or loaded by asking and cancelling.
  EXPECT_EQ(Manager->Data, saved);
}

TEST_F(Start_UITest, WithASaveContinueIsOfferedAndLoadsIt) {
  SaveAGameAndComeBack();
  EXPECT_TRUE(Panel().myItemButton_UI_ContinueGame->GetGameObject().ActiveSelf());
  Panel().OnContinueGameButtonClicked();
  EXPECT_FALSE(Panel().IsShown());
  // Continue must build another GameData from the file, even though the game that was saved is
  // still in memory. The pointer therefore differs while the money below is the saved 100 + 37 =
  // 137.
  ASSERT_NE(Manager->Data, saved) << "the game read back from the file";
  EXPECT_EQ(Manager->TheBagManager->GetPropCount(game::MyCommonData::MoneyPropID), 137);
  RunUntilMapReady();
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
}

TEST_F(Start_UITest, LogoutHidesThePanelForgetsTheAccountAndTheAnswerShowsTheLoginPanel) {
  LogIn();
  // The file has to exist now, or its absence after the logout would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(Data / "Account.json"));
  // ElementsAre matches the whole list, so toasts from before the logout have to go first.
  Toasts.clear();
  Panel().OnLogoutButtonClicked();
  EXPECT_FALSE(Panel().IsShown());
  // The start panel is checked before this frame and the login panel after it: hiding happens
  // within the tap, while the answer to the logout is given a frame to arrive.
  RunFrames(1);
  EXPECT_TRUE(game::Login_UI::Instance->IsShown());
  EXPECT_THAT(Toasts, ElementsAre("您已退出当前账号"));
  EXPECT_FALSE(std::filesystem::exists(Data / "Account.json"));
  EXPECT_FALSE(Manager->layer_RoleControl->ActiveSelf());
}

namespace {

// Saves planted in the data folder before the login, as a player would find them.
struct PlantedSave {
  // Also used as the test's name suffix, so it may hold only letters, digits and underscores, and
  // must differ from case to case.
  const char* Name;
  const char* Save;    // null: no Save.json
  bool GoodBackup;     // a playable Save.json.bak beside it
  bool Continue;       // 继续游戏 offered
  const char* Note;    // the note under the buttons
  const char* Aside;   // the file kept aside, if any
};

// Writes the save through SavedGameFile::Text, so the planted file has the game's own format and
// only the level decides whether it can be loaded: 2 serves as the playable backup, 999 as a level
// the tables lack.
std::string HeroAtLevel(int level) {
  game::GameData data;
  data.PlayerData = std::make_shared<game::RoleData>("Human", 1, game::RoleData::IdentityType::Player, 1, 1);
  data.PlayerData->Level = level;
  data.MapKey = "home";
  data.PlayerInitialPositionName = "PlayerInitialPosition";
  data.PropNodeList.push_back({game::MyCommonData::MoneyPropID, 55});
  return game::SavedGameFile::Text(data);
}

// Start_UITest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Start_UIPlantedSaveTest : public Start_UITest, public testing::WithParamInterface<PlantedSave> {};

TEST_P(Start_UIPlantedSaveTest, ThePanelOffersContinueOnlyForASaveThatLoadsAndSaysWhatBecameOfTheRest) {
  const PlantedSave& planted = GetParam();
  // "level 999" is a marker and not file content: it is swapped for a well-formed save of a level
  // 999 hero. Other texts are planted as they stand. The result is kept because the file set aside
  // is compared with it below.
  const std::string bad = planted.Save == nullptr ? "" : planted.Save == std::string("level 999") ? HeroAtLevel(999) : planted.Save;
  if (planted.Save != nullptr) engine::resources::FileIO::AtomicReplace(SavePath(), bad);
  if (planted.GoodBackup) engine::resources::FileIO::AtomicReplace(SavePath() + ".bak", HeroAtLevel(2));
  // Both files must be in place before the login, since the panel it brings up already shows the
  // button and the note for what was found.
  LogIn();
  EXPECT_EQ(Panel().myItemButton_UI_ContinueGame->GetGameObject().ActiveSelf(), planted.Continue);
  EXPECT_TRUE(Panel().myItemButton_UI_NewGame->GetGameObject().ActiveSelf());
  EXPECT_EQ(Panel().saveNote_Text->GetText(), planted.Note);
  if (planted.Aside != nullptr) {
    // The file set aside must hold exactly the planted text, so nothing of the player's save is
    // lost.
    EXPECT_EQ(engine::resources::FileIO::ReadAllText(Data / planted.Aside), bad);
  }
  // An unreadable save is an expected case that the panel's note explains, so it must not be
  // logged as an error.
  EXPECT_EQ(Log.Count(engine::LogLevel::Error), 0u);
  Panel().OnContinueGameButtonClicked();
  if (!planted.Continue) {
    EXPECT_TRUE(Panel().IsShown()) << "nothing to continue: the panel stays";
    EXPECT_EQ(Manager->Data, nullptr) << "nothing half loaded";
    return;
  }
  ASSERT_NE(Manager->Data, nullptr);
  // Level 2 is found only in the planted backup, so this shows which file was read.
  EXPECT_EQ(Manager->Data->PlayerData->Level, 2) << "the backup's game";
  RunUntilMapReady();
  EXPECT_EQ(Manager->Data->MapKey, "home");
}

// The cases cross what is wrong with the save with whether a backup stands beside it. With a null
// Save there is nothing to set aside, so the last case names no such file and its note speaks only
// of the backup.
INSTANTIATE_TEST_SUITE_P(
    Saves, Start_UIPlantedSaveTest,
    testing::Values(
        PlantedSave{"CorruptWithoutBackup", "{\"data\": [tru", false, false,
                    "存档已损坏，无法读取，已另存为 Save.json.corrupt，请开始新游戏", "Save.json.corrupt"},
        PlantedSave{"LevelTheTablesLackWithoutBackup", "level 999", false, false,
                    "存档中有本游戏没有的内容，无法读取，已另存为 Save.json.corrupt，请开始新游戏", "Save.json.corrupt"},
        PlantedSave{"CorruptWithBackup", "not a save", true, true,
                    "存档已损坏，无法读取，已另存为 Save.json.corrupt；继续游戏将读取备份存档 Save.json.bak",
                    "Save.json.corrupt"},
        PlantedSave{"OnlyTheBackup", nullptr, true, true, "继续游戏将读取备份存档 Save.json.bak", nullptr}),
    [](const testing::TestParamInfo<PlantedSave>& save) { return std::string(save.param.Name); });

TEST_F(Start_UITest, ASaveThatBreaksBetweenTheLookAndTheTapIsNotedOnThePanelWhenContinueFails) {
  SaveAGameAndComeBack();
  // The panel has judged the save as good by now. The files are broken after this, so Continue
  // works from an outdated answer and has to notice the failure itself.
  ASSERT_TRUE(Panel().CanContinue());
  engine::resources::FileIO::AtomicReplace(SavePath(), "{");
  // Without this a backup could step in and Continue would succeed. Removing a file that does not
  // exist is no error here.
  std::filesystem::remove(SavePath() + ".bak");
  Panel().OnContinueGameButtonClicked();
  EXPECT_TRUE(Panel().IsShown());
  EXPECT_EQ(Panel().saveNote_Text->GetText(), "存档已损坏，无法读取，已另存为 Save.json.corrupt，请开始新游戏");
  EXPECT_FALSE(Panel().myItemButton_UI_ContinueGame->GetGameObject().ActiveSelf());
  // The broken save was renamed by the failed Continue, so the panel must now act as it does
  // without a save and skip the question.
  Panel().OnNewGameButtonClicked();
  EXPECT_FALSE(Notice().IsShown()) << "no save left to replace: a new game starts at once";
  RunUntilMapReady();
  Manager->Show_Start_UI();
  EXPECT_EQ(Panel().saveNote_Text->GetText(), "") << "the note goes once a game has started";
}

}  // namespace
