/*
 * Runs the whole game without a screen and checks what the game manager does with saves, fighters,
 * panels and the login. Most tests start from a new game on the home map, change the game's data
 * directly or call the manager, and let frames pass where the work is done per frame. The login
 * tests start one stage earlier, at the refused silent login, and post the bridge's messages
 * themselves. Results are read from the game data, the files at the save path, and the tips,
 * toasts and log lines that the fixture collects.
 */
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/platform/MessageChannel.h"
#include "engine/resources/FileIO.h"
#include "game/base/BattleFront.h"
#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/MapFront.h"
#include "game/base/MyEvents.h"
#include "game/base/PanelsFront.h"
#include "game/base/SessionFront.h"
#include "game/data/SavedGameFile.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/CommonFunction.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Start_UI.h"
#include "game/ui/Panel_UI.h"
#include "tests/game/core/GameFixture.h"

using game::RoleData;
using testing::Contains;
using testing::ElementsAre;
using Identity = game::RoleData::IdentityType;

namespace {

class MyGameManagerTest : public testing::Test, public testing_support::GameFixture {
 protected:
  void SetUp() override { LogInAndStartNewGame(); }
  // The injector is set through a static call and outlives the test that set it, so it is removed
  // here; otherwise the next test's saves would fail too.
  void TearDown() override { engine::resources::FileIO::SetFaultInjector(nullptr); }

  static std::shared_ptr<RoleData> Record(std::string roleType, int level, Identity identity) {
    return std::make_shared<RoleData>(std::move(roleType), level, identity, 1, 1);
  }
  static std::string Read(const std::string& path) { return engine::resources::FileIO::ReadAllText(path); }

  // Looks the data up at each call, because starting or continuing a game can put another GameData
  // in its place. Don't keep the reference across GameStart. Data must not be null, which it is
  // until the first game starts.
  game::GameData& Game() { return *Manager->Data; }
};

}  // namespace

TEST_F(MyGameManagerTest, ANewGameAfterTheLoginBeginsOnTheHomeMapWithTheControlsOn) {
  ASSERT_NE(Manager, nullptr);
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().PlayerData->Level, 1);
  EXPECT_EQ(Manager->TheBagManager->GetPropCount(game::MyCommonData::MoneyPropID), 100);
  EXPECT_TRUE(Manager->RoleUpdatesEnabled());
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
  EXPECT_EQ(Manager->mapName->GetText(), "晨丘镇");
  EXPECT_EQ(game::MyCommonData::SaveFilePath, SavePath());
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << "a new game writes nothing until saved";
  EXPECT_EQ(game::BlackScreen_UI::Instance->Alpha(), 0.0f);
}

// Each front of game/base, as the pieces below the manager find it.
struct FrontsFound {
  // The members are filled when the object is made, so each FrontsFound{} is a fresh snapshot of
  // who answers at that moment.
  const void* View = game::GameView::Instance();
  const void* Economy = game::EconomyFront::Instance();
  const void* Map = game::MapFront::Instance();
  const void* Panels = game::PanelsFront::Instance();
  const void* Session = game::SessionFront::Instance();
  const void* Battle = game::BattleFront::Instance();
  bool AllAre(const game::MyGameManager* manager) const {
    // The manager has several base classes, and each base part can lie at its own address. Casting
    // to the matching base before the comparison as plain pointers gives the address that front
    // would hand out. A null manager stays null through each cast, so AllAre(nullptr) expects six
    // null fronts.
    const std::vector<const void*> expected = {static_cast<const game::GameView*>(manager),
                                               static_cast<const game::EconomyFront*>(manager),
                                               static_cast<const game::MapFront*>(manager),
                                               static_cast<const game::PanelsFront*>(manager),
                                               static_cast<const game::SessionFront*>(manager),
                                               static_cast<const game::BattleFront*>(manager)};
    return std::vector<const void*>{View, Economy, Map, Panels, Session, Battle} == expected;
  }
};

TEST_F(MyGameManagerTest, TheManagerIsEveryFrontWhileEnabledAndNoneWhileDisabled) {
  ASSERT_NE(Manager, nullptr);
  EXPECT_TRUE(FrontsFound{}.AllAre(Manager));
  Manager->SetEnabled(false);
  EXPECT_TRUE(FrontsFound{}.AllAre(nullptr)) << "a disabled manager answers for no front";
  Manager->SetEnabled(true);
  EXPECT_TRUE(FrontsFound{}.AllAre(Manager));
}

TEST_F(MyGameManagerTest, TheMapFrontReadsTheSavedGamesMapAndTheEconomyItsBag) {
  const game::MapFront& map = *Manager;
  EXPECT_EQ(map.CurrentMapKey(), "home");
  EXPECT_EQ(map.WarMapLayer(), 0);
  EXPECT_FALSE(map.MapCleared());
  // Set in the data and read back with no frame between, so the front has to read the current game
  // and not a copy taken earlier.
  Game().WarMapCleared = true;
  EXPECT_TRUE(map.MapCleared());
  const game::EconomyFront& economy = *Manager;
  EXPECT_EQ(economy.Money(), 100);
  Manager->TheBagManager->ReduceProp(game::MyCommonData::MoneyPropID, 30);
  EXPECT_EQ(economy.Money(), 70);
}

// One state of the game at the moment of saving, with whether a file must appear and the one tip
// the player must see.
struct SaveCase {
  const char* mapKey;
  int warMapLayer;
  bool cleared;
  bool saved;
  const char* tip;
};

// Found by GoogleTest through its name and signature; it makes a failing case readable in place of
// a dump of the struct's bytes.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << "battle map " << c.warMapLayer << (c.cleared ? " cleared" : " not cleared"); }

class MyGameManagerSaveTest : public MyGameManagerTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(MyGameManagerSaveTest, SavingIsRefusedOnlyOnABattleMapNotYetCleared) {
  Game().MapKey = GetParam().mapKey;
  Game().WarMapLayer = GetParam().warMapLayer;
  Game().WarMapCleared = GetParam().cleared;
  // Called with no frame after the fields are set: on a battle map a frame works out WarMapCleared
  // anew from the fighters present and would overwrite the case's value.
  Manager->Save();
  EXPECT_EQ(std::filesystem::exists(SavePath()), GetParam().saved);
  EXPECT_THAT(Tips, ElementsAre(GetParam().tip));
}

INSTANTIATE_TEST_SUITE_P(Maps, MyGameManagerSaveTest,
                         testing::Values(SaveCase{"home", 0, false, true, "已成功保存"},
                                         SaveCase{"war_002", 2, false, false, "请先击败敌人"},
                                         SaveCase{"war_002", 2, true, true, "已成功保存"},
                                         // home after leaving war_002 uncleared: the layer is kept, the town is no battle
                                         SaveCase{"home", 2, false, true, "已成功保存"}));

// Two saves come first so that both files exist and differ: the backup holds the game before Exp
// became 7, the save the game with 7. The third save, with 9, fails, and neither file may change.
TEST_F(MyGameManagerTest, ARefusedWriteSaysSoAndLeavesTheOldSaveAndItsBackup) {
  Manager->Save();
  Game().PlayerData->Exp = 7;
  Manager->Save();
  const std::string save = Read(SavePath());
  const std::string backup = Read(SavePath() + ".bak");
  // Drops the tips of the two good saves, so the exact list below holds the failure's tip alone.
  Tips.clear();
  engine::resources::FileIO::SetFaultInjector([](engine::resources::FileIO::Step step, const std::filesystem::path&) {
    // Fails at this one step and lets the others pass, so the error strikes once the temporary
    // file is written. Its text must turn up in the log, while the player gets the plain tip.
    if (step == engine::resources::FileIO::Step::TempWritten) throw std::runtime_error("No space left on device");
  });
  Game().PlayerData->Exp = 9;
  Manager->Save();
  EXPECT_EQ(Read(SavePath()), save);
  EXPECT_EQ(Read(SavePath() + ".bak"), backup);
  EXPECT_THAT(Tips, ElementsAre("保存失败，原有存档未改动"));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Error, "No space left on device"));
}

// An ally exists twice, as a record in the saved list and as a fighter in the role table, and the
// two go at different times. The flag runs true, false, true: both alive, record gone but fighter
// still present, fighter removed.
TEST_F(MyGameManagerTest, AFallenAllyKeepsTheMapUnclearedUntilItsFighterIsRemoved) {
  Game().WarMapLayer = 1;
  Game().MapKey = "war_001";
  auto ally = Record("Human", 1, Identity::Ally);
  Game().AllyRoleDataList.push_back(ally);
  // The fighter is given the same shared record as the list, so setting HP to 0 below reaches
  // both.
  game::Role& allyFighter = AddFighter(ally);
  RunFrames(1);
  EXPECT_TRUE(Game().WarMapCleared) << "the hero and the living ally only";
  ally->HP = 0;
  RunFrames(1);
  EXPECT_TRUE(Game().AllyRoleDataList.empty()) << "the record goes in the frame the ally falls";
  EXPECT_FALSE(Game().WarMapCleared) << "its fighter still waits for removal";
  Manager->RemoveRole_CauseByRoleDead(allyFighter.RoleID());
  RunFrames(1);
  EXPECT_TRUE(Game().WarMapCleared);
  EXPECT_EQ(Manager->TheBagManager->GetPropCount(game::MyCommonData::MoneyPropID), 100) << "no reward for an ally";
}

TEST_F(MyGameManagerTest, ADefeatedEnemyPaysItsExperienceAndMoneyAndLeavesTheTable) {
  auto enemy = Record("Bandit", 1, Identity::Enemy);
  // The expected reward is read from the same table row as the enemy, type and level, so the test
  // still holds when the table's numbers are changed.
  const auto& row = game::MyCommonData::RoleRow("Bandit", 1);
  game::Role& fighter = AddFighter(enemy);
  Manager->RemoveRole_CauseByRoleDead(fighter.RoleID());
  // The fighter's object outlives its removal from the table and keeps its ID; what it loses is
  // its record.
  EXPECT_FALSE(Manager->AllRole_Dic.ContainsKey(fighter.RoleID()));
  EXPECT_EQ(fighter.TheRoleData, nullptr);
  // Compared with the row alone, so it counts on a new hero starting with no experience; the money
  // starts at 100 and is added to.
  EXPECT_EQ(Game().PlayerData->Exp, row.ExpOnDefeated);
  EXPECT_EQ(Manager->TheBagManager->GetPropCount(game::MyCommonData::MoneyPropID), 100 + row.MoneyOnDefeated);
}

// With the hero as the sole fighter, 7 is an ID the table lacks. The matcher checks the
// exception's type and its exact text.
TEST_F(MyGameManagerTest, RemovingAFighterTheTableDoesNotHoldNamesItsID) {
  EXPECT_THAT([&] { Manager->RemoveRole_CauseByRoleDead(7); },
              testing::ThrowsMessage<std::out_of_range>(testing::StrEq("not contain role ID 7")));
}

// Layer, map key and health are right as soon as the call returns, while the map change is still
// under way. The fighters are replaced during that change, so Hero() is looked up again once the
// map is ready.
TEST_F(MyGameManagerTest, TheHerosDeathHealsItAndGoesHomeWithTheBattleProgressReset) {
  Game().WarMapLayer = 3;
  Game().MapKey = "war_003";
  Game().PlayerData->HP = 0;
  Manager->RemoveRole_CauseByRoleDead(Hero().RoleID());
  EXPECT_EQ(Game().WarMapLayer, 0);
  EXPECT_EQ(Game().MapKey, "home");
  EXPECT_EQ(Game().PlayerData->HP, Game().PlayerData->MaxHP());
  EXPECT_TRUE(Manager->ChangingMap());
  RunUntilMapReady();
  ASSERT_EQ(Manager->AllRole_Dic.Count(), 1u) << "the map change releases every fighter and places the hero anew";
  // The new fighter must share the saved game's own record; with a copy, damage and experience
  // would not reach the save.
  EXPECT_EQ(Hero().TheRoleData, Game().PlayerData);
}

TEST_F(MyGameManagerTest, AnUnreadableSaveContinuesFromTheBackupWithATip) {
  Game().PlayerData->Exp = 12;
  Manager->Save();
  // Nothing changes between the two saves, so the backup also holds Exp 12, the value expected
  // after the fallback.
  Manager->Save();  // the first save becomes the backup
  // JSON cut off in the middle of a word, as a write that broke off would leave it.
  engine::resources::FileIO::AtomicReplace(SavePath(), "{\"data\": [tru");
  // False continues from the files, true begins a new game. The data is there when the call
  // returns; the map follows over the next frames.
  Manager->GameStart(false);
  EXPECT_EQ(Game().PlayerData->Exp, 12);
  EXPECT_THAT(Tips, Contains("存档已损坏，已读取上一次的存档"));
  RunUntilMapReady();
  EXPECT_EQ(Game().MapKey, "home");
}

// The two files fail in different ways: the first is no JSON at all, the second is valid JSON that
// holds no game. Each is moved aside under its own name with ".corrupt" added, so the contents
// survive and the save path is free again.
TEST_F(MyGameManagerTest, WhenNeitherFileReadsTheGameStaysAsItWasAndBothFilesAreKeptAside) {
  engine::resources::FileIO::AtomicReplace(SavePath(), "not a save");
  engine::resources::FileIO::AtomicReplace(SavePath() + ".bak", "{\"data\": []}");
  // Kept for comparing addresses: the same address afterwards means that no new game data was put
  // in.
  const game::GameData* before = Manager->Data.get();
  Manager->GameStart(false);
  EXPECT_EQ(Manager->Data.get(), before);
  EXPECT_FALSE(Manager->ChangingMap());
  EXPECT_THAT(Tips, ElementsAre("存档无法读取，请开始新游戏"));
  EXPECT_EQ(Read(SavePath() + ".corrupt"), "not a save");
  EXPECT_EQ(Read(SavePath() + ".bak.corrupt"), "{\"data\": []}");
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(MyGameManagerTest, ContinuingRestoresTheSavedGameAndItsBag) {
  Manager->TheBagManager->AddPropNode(1, 4);
  Game().PlayerData->Level = 3;
  Manager->Save();
  // A new game in between sets the level back to 1, so the 3 read later can come from nowhere but
  // the file.
  Manager->GameStart(true);
  RunUntilMapReady();
  EXPECT_EQ(Game().PlayerData->Level, 1);
  Manager->GameStart(false);
  EXPECT_EQ(Game().PlayerData->Level, 3);
  EXPECT_EQ(Manager->TheBagManager->GetPropCount(1), 4);
  // Compares addresses, not contents. A bag still tied to the list of the game before would show
  // the right counts here or there, but its later changes would be missing from the next save.
  EXPECT_EQ(&Manager->TheBagManager->PropNodes(), &Game().PropNodeList) << "the bag works on the saved list";
}

// The key goes down in one frame and is then held for five. A second save would turn the first
// into a backup, so the missing ".bak" file shows that one write took place, besides the single
// tip.
TEST_F(MyGameManagerTest, QSavesOncePerPressNotEveryFrameItIsHeld) {
  engine::input::InputFrame pressed;
  pressed.Press(engine::input::Key::Q);
  engine::input::Input::Publish(pressed);
  RunFrames(1);
  engine::input::InputFrame held;
  held.Hold(engine::input::Key::Q);
  engine::input::Input::Publish(held);
  RunFrames(5);
  EXPECT_THAT(Tips, ElementsAre("已成功保存"));
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".bak")) << "one write only";
}

// Closing a panel is what brings the controls back, so hiding them for a panel that isn't there
// would leave the player without controls.
TEST_F(MyGameManagerTest, ALogoutTurnsTheControlsOffAndTappingForAMissingPanelLeavesThemOn) {
  App->GetScene().Destroy(*App->GetScene().Find("UI/Bag"));
  RunFrames(1);
  Manager->Show_Bag_UI();
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf()) << "the scene has lost its bag panel";
  game::MyEvents::Call(game::MyEvents::EventKey::OnLogout, {});
  EXPECT_FALSE(Manager->layer_RoleControl->ActiveSelf());
  EXPECT_EQ(Game().MapKey, "home") << "the game goes on under the panel";
}

// No frame runs in between: showing and hiding the panel must switch the control layer within the
// call itself.
TEST_F(MyGameManagerTest, TheBagButtonOpensTheBagOverTheControlsAndClosingItBringsThemBack) {
  Manager->Show_Bag_UI();
  // Panels are found by their own key, here "Bag_UI", which differs from the scene path "UI/Bag"
  // of the object.
  game::Panel_UI* bag = game::Panel_UI::Find("Bag_UI");
  ASSERT_NE(bag, nullptr);
  EXPECT_TRUE(bag->IsShown());
  EXPECT_FALSE(Manager->layer_RoleControl->ActiveSelf());
  bag->Hide();
  EXPECT_TRUE(Manager->layer_RoleControl->ActiveSelf());
}

// Refusals cover an ally, an enemy, a fighter with the player's identity after its reset, and an
// object with no Role on it at all, for which the check must answer false and not fail.
TEST_F(MyGameManagerTest, OnlyTheObjectOfAFighterWithThePlayersRecordIsTheHero) {
  RunUntilMapReady();
  EXPECT_TRUE(Manager->IsHero(Hero().GetGameObject()));
  EXPECT_FALSE(Manager->IsHero(AddFighter(Record("Militia", 1, Identity::Ally)).GetGameObject()));
  EXPECT_FALSE(Manager->IsHero(AddFighter(Record("Bandit", 1, Identity::Enemy)).GetGameObject()));
  game::Role& reset = AddFighter(Record("Human", 1, Identity::Player));
  reset.ResetState();
  EXPECT_FALSE(Manager->IsHero(reset.GetGameObject())) << "a fighter on its way back to the pool";
  EXPECT_FALSE(Manager->IsHero(App->GetScene().CreateObject("Rock")));
}

// The well's rule has one owner, the economy's; it reaches the manager's bag.
TEST_F(MyGameManagerTest, FillingWaterTurnsEveryCupOfTheManagersBagIntoACupOfWater) {
  Manager->AddProp(game::MyCommonData::CupPropID, 3);
  EXPECT_TRUE(game::CommonFunction::FillWater());
  EXPECT_EQ(Manager->PropCount(game::MyCommonData::CupPropID), 0);
  EXPECT_EQ(Manager->PropCount(game::MyCommonData::WaterPropID), 3);
  EXPECT_FALSE(game::CommonFunction::FillWater());
  EXPECT_EQ(Manager->PropCount(game::MyCommonData::WaterPropID), 3) << "no cup, nothing changes";
}

namespace {

// The store login as the manager sees it: the bridge's answers arrive through the message
// channel, as the companion sends them, and are handled between frames.
class MyGameManagerLoginTest : public testing::Test, public testing_support::GameFixture {
 protected:
  // Posting just queues the message; nothing is shown until a frame has run, so each use is
  // followed by one.
  static void Answer(const std::string& message) {
    engine::platform::MessageChannel::Post("AndroidBridge", "AndroidResponse", message);
  }
  // A panel that doesn't exist counts as not shown, so the tests can ask before it has been
  // created.
  static bool Shown(game::Panel_UI* panel) { return panel != nullptr && panel->IsShown(); }
};

// One message and what must follow. StartPanel chooses between the start panel (true) and the
// login panel (false), and is not looked at when Toast is null.
struct AnswerCase {
  const char* Message;
  const char* Toast;  // nullptr: a message the game does not know
  bool StartPanel;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.Message; }

class MyGameManagerAnswerTest : public MyGameManagerLoginTest, public testing::WithParamInterface<AnswerCase> {};

}  // namespace

// The body makes no calls before its checks: the fixture has already brought the game through the
// refused silent login. No game has been started, so Data is still null here.
TEST_F(MyGameManagerLoginTest, ARefusedSilentLoginShowsTheLoginPanelWithoutAToastAndStartsNoGame) {
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "try login failed show login ui"));
  EXPECT_TRUE(Shown(game::Login_UI::Instance));
  EXPECT_FALSE(Shown(game::Start_UI::Instance));
  EXPECT_TRUE(Toasts.empty());
  EXPECT_FALSE(Manager->layer_RoleControl->ActiveSelf());
  EXPECT_EQ(Manager->Data, nullptr);
}

TEST_P(MyGameManagerAnswerTest, EachAnswerShowsItsToastThenItsPanelAndAnyOtherTextDoesNothing) {
  // The login panel is already up after the refused silent login. It is hidden first, so that a
  // panel seen below was opened by this message.
  game::Login_UI::Instance->Hide();
  Answer(GetParam().Message);
  RunFrames(1);
  if (GetParam().Toast == nullptr) {
    EXPECT_TRUE(Toasts.empty());
    EXPECT_FALSE(Shown(game::Login_UI::Instance) || Shown(game::Start_UI::Instance)) << "no panel comes";
    return;
  }
  EXPECT_THAT(Toasts, ElementsAre(GetParam().Toast));
  // Exactly one of the two panels may be open, so both are checked against the same flag.
  EXPECT_EQ(Shown(game::Start_UI::Instance), GetParam().StartPanel);
  EXPECT_EQ(Shown(game::Login_UI::Instance), !GetParam().StartPanel);
  EXPECT_FALSE(Manager->layer_RoleControl->ActiveSelf());
}

// The texts are matched exactly: "login_success" opens the start panel, while other capitals or
// one space at the end make it an unknown message.
INSTANTIATE_TEST_SUITE_P(Messages, MyGameManagerAnswerTest,
                         testing::Values(AnswerCase{"login_success", "登录成功", true}, AnswerCase{"login_failed", "登录失败", false},
                                         AnswerCase{"logout", "您已退出当前账号", false},
                                         AnswerCase{"time_limit", "游玩时长已达上限", false},
                                         AnswerCase{"not_now", "当前时段不可游玩", false}, AnswerCase{"Login_Success", nullptr, false},
                                         AnswerCase{"LOGOUT", nullptr, false}, AnswerCase{"", nullptr, false},
                                         AnswerCase{"login_success ", nullptr, false}));

TEST_F(MyGameManagerLoginTest, APlayTimeLimitDuringPlayShowsTheLoginPanelOverTheRunningMap) {
  LogInAndStartNewGame();
  // Holding the shared pointer keeps the old data alive, so a new game could not get the same
  // address and pass the comparison below by chance.
  const std::shared_ptr<game::GameData> playing = Manager->Data;
  Answer("time_limit");
  RunFrames(1);
  // The exact list counts on LogInAndStartNewGame leaving no toast of its own behind.
  EXPECT_THAT(Toasts, ElementsAre("游玩时长已达上限"));
  EXPECT_TRUE(Shown(game::Login_UI::Instance));
  EXPECT_FALSE(Manager->layer_RoleControl->ActiveSelf());
  RunFrames(5);
  EXPECT_EQ(Manager->Data, playing) << "the game goes on under the panel";
  EXPECT_EQ(Manager->Data->MapKey, "home");
  EXPECT_TRUE(Manager->RoleUpdatesEnabled()) << "the map keeps running";
}

// The toasts add up over the test in the order they came: first the limit, then the new login's
// success.
TEST_F(MyGameManagerLoginTest, LoggingInAgainAfterTheLimitOffersTheStartPanelAgain) {
  LogInAndStartNewGame();
  Answer("time_limit");
  RunFrames(1);
  LogIn();
  EXPECT_FALSE(Shown(game::Login_UI::Instance));
  EXPECT_THAT(Toasts, ElementsAre("游玩时长已达上限", "登录成功"));
}
