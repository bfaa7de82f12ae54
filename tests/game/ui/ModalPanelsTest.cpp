// Modal panels in the shipped Main.scene: only the panel drawn on top (and what it covers
// nothing of) takes a tap. Every pair of layers the game can show is tapped as a player taps,
// with fingers on the screen: the tap lands on the lower layer's button, and that button must
// not fire, while the upper layer's own buttons still work.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/base/MyEvents.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/ui/BlackScreen_UI.h"
#include "game/ui/Login_UI.h"
#include "game/ui/Notice_UI.h"
#include "game/ui/Shop_UI.h"
#include "game/ui/Start_UI.h"
#include "tests/game/core/GameFixture.h"

namespace {

using engine::input::InputFrame;
using engine::input::Touch;
using engine::input::TouchPhase;

class ModalPanelsFixture : public testing_support::GameFixture {
 public:
  ModalPanelsFixture() { App->AddSystem(_layout); }
  ~ModalPanelsFixture() { engine::input::Input::Publish({}); }

  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = App->GetScene().Find(path);
    if (found == nullptr) throw std::logic_error("no " + path + " in Main.scene");
    return *found;
  }
  engine::Vector2 CentreOf(const std::string& path) {
    return engine::Vector2(Object(path).GetComponent<engine::ui::RectTransform>()->Centre());
  }
  // Counts the taps the button at `path` recognises from now on.
  int& CountTaps(const std::string& path) {
    int& taps = _taps.emplace_back(0);
    Object(path).GetComponent<game::MyItemButton_UI>()->OnItemButtonClicked.Add([&taps] { ++taps; });
    return taps;
  }
  // One finger down in one frame and lifted in the next, as a recorded tap is played.
  void Tap(engine::Vector2 at) {
    Finger(at, TouchPhase::Began);
    Finger(at, TouchPhase::Ended);
    NoFinger();
  }
  // One frame with finger 0 at `at` in `phase`.
  void Finger(engine::Vector2 at, TouchPhase phase) {
    InputFrame frame;
    frame.Touches.push_back(Touch{0, at, engine::Vector2(0.0f), 1.0f, phase});
    engine::input::Input::Publish(frame);
    RunFrames(1);
  }
  void NoFinger() {
    engine::input::Input::Publish({});
    RunFrames(1);
  }
  // A new game that has been saved at home, so the start panel offers 继续游戏.
  void SavedGameAtHome() {
    LogInAndStartNewGame();
    Manager->Save();
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
  }

 private:
  engine::ui::UiLayoutSystem _layout;
  std::deque<int> _taps;
};

// The new-game question over the start panel, where the player met it.
class NewGameQuestionTest : public testing::Test, public ModalPanelsFixture {
 protected:
  void SetUp() override {
    SavedGameAtHome();
    Manager->Show_Start_UI();
    RunFrames(2);
    ASSERT_TRUE(Object("UI/Start/Box/Buttons/ContinueGame").ActiveSelf());
    Tap(CentreOf("UI/Start/Box/Buttons/NewGame"));
    ASSERT_TRUE(game::Notice_UI::Instance->IsShown()) << "新游戏 over a save asks first";
  }
};

TEST_F(NewGameQuestionTest, Tapping否WhereItLiesOver退出登录ClosesTheQuestionAndDoesNotLogOut) {
  int& logouts = CountTaps("UI/Start/Box/Buttons/Logout");
  // 否's lower left corner lies over 退出登录's right end.
  const auto& no = Object("UI/Notice/Box/Cancel").GetComponent<engine::ui::RectTransform>()->Rect();
  const auto& logout = Object("UI/Start/Box/Buttons/Logout").GetComponent<engine::ui::RectTransform>()->Rect();
  const engine::Vector2 both((no.Min().x + logout.Max().x) / 2, (std::max(no.Min().y, logout.Min().y) + std::min(no.Max().y, logout.Max().y)) / 2);
  ASSERT_TRUE(no.Contains(both) && logout.Contains(both)) << "the two buttons overlap on screen";
  Tap(both);
  EXPECT_FALSE(game::Notice_UI::Instance->IsShown()) << "否 answered";
  EXPECT_EQ(logouts, 0);
  EXPECT_TRUE(game::Start_UI::Instance->IsShown()) << "the player is back on the start panel";
  EXPECT_FALSE(game::Login_UI::Instance->IsShown());
  EXPECT_TRUE(std::filesystem::exists(Data / "Account.json")) << "the account is kept";
}

TEST_F(NewGameQuestionTest, TappingTheQuestionsTextDoesNotContinueTheOldSave) {
  int& continues = CountTaps("UI/Start/Box/Buttons/ContinueGame");
  const auto& text = Object("UI/Notice/Box/Content").GetComponent<engine::ui::RectTransform>()->Rect();
  const auto& resume = Object("UI/Start/Box/Buttons/ContinueGame").GetComponent<engine::ui::RectTransform>()->Rect();
  const engine::Vector2 both(resume.Centre.x, (text.Min().y + resume.Max().y) / 2);
  ASSERT_TRUE(text.Contains(both) && resume.Contains(both)) << "the text lies over 继续游戏";
  Tap(both);
  EXPECT_EQ(continues, 0);
  EXPECT_TRUE(game::Notice_UI::Instance->IsShown());
  EXPECT_TRUE(game::Start_UI::Instance->IsShown());
  EXPECT_FALSE(Manager->ChangingMap());
}

class BehindTheBlackScreenTest : public testing::Test, public ModalPanelsFixture {
 public:
  void OnUiUpdate(game::MyEvents::Objs /*objs*/) { ++uiUpdates; }
  int uiUpdates = 0;
};

// The black screen holds the taps, not the UI: every frame of a map change raises the UI
// update, so tips, the notice's countdown, the panels and the controls keep running.
TEST_F(BehindTheBlackScreenTest, EveryFrameOfAMapChangeRaisesTheUiUpdate) {
  LogInAndStartNewGame();
  game::MyEvents::Regist(game::MyEvents::EventKey::OnUIUpdate,
                         game::MyEvents::CommonEvent::Bind<&BehindTheBlackScreenTest::OnUiUpdate>(this));
  Manager->ChangeMap("home", "PlayerInitialPosition");
  int frames = 0;
  int blackFrames = 0;
  for (; frames < 300 && Manager->ChangingMap(); ++frames) {
    RunFrames(1);
    blackFrames += game::BlackScreen_UI::Instance->Alpha() > 0.0f;
  }
  game::MyEvents::Remove(game::MyEvents::EventKey::OnUIUpdate,
                         game::MyEvents::CommonEvent::Bind<&BehindTheBlackScreenTest::OnUiUpdate>(this));
  ASSERT_FALSE(Manager->ChangingMap());
  EXPECT_GE(blackFrames, 10);
  EXPECT_EQ(uiUpdates, frames);
}

// One pair of layers: how to put the game there, and the lower layer's button under the tap.
struct StackedPair {
  const char* Name;
  std::function<void(ModalPanelsFixture&)> Stack;
  const char* LowerButton;
};

// Names the pair in test listings instead of its bytes.
void PrintTo(const StackedPair& pair, std::ostream* out) { *out << pair.Name; }

class StackedPanelsTest : public testing::TestWithParam<StackedPair>, public ModalPanelsFixture {};

TEST_P(StackedPanelsTest, ATapOnTheLowerLayersButtonDoesNotReachIt) {
  GetParam().Stack(*this);
  int& taps = CountTaps(GetParam().LowerButton);
  Tap(CentreOf(GetParam().LowerButton));
  EXPECT_EQ(taps, 0);
}

void ShowNotice(ModalPanelsFixture& game) {
  game::Notice_UI::Instance->Show("问题", "是", "否", nullptr, nullptr, 0);
  game.RunFrames(1);
}

void Shop(ModalPanelsFixture& game) {
  game.LogInAndStartNewGame();
  game.Manager->Show_Shop_UI();
  game.RunFrames(5);
}

// The black screen all the way up in the middle of a map change.
void BlackScreenUp(ModalPanelsFixture& game) {
  game.LogInAndStartNewGame();
  game.Manager->ChangeMap("home", "PlayerInitialPosition");
  for (int frame = 0; frame < 30 && game::BlackScreen_UI::Instance->Alpha() < 1.0f; ++frame) game.RunFrames(1);
  ASSERT_EQ(game::BlackScreen_UI::Instance->Alpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, StackedPanelsTest,
    testing::Values(
        StackedPair{"NoticeOverStart", [](ModalPanelsFixture& game) { game.LogIn(); ShowNotice(game); }, "UI/Start/Box/Buttons/Logout"},
        StackedPair{"NoticeOverShop", [](ModalPanelsFixture& game) { Shop(game); ShowNotice(game); }, "UI/Shop/Frame/Close"},
        StackedPair{"LoginOverStart", [](ModalPanelsFixture& game) { game.LogIn(); game.Manager->Show_Login_UI(); game.RunFrames(1); }, "UI/Start/Box/Buttons/NewGame"},
        // A panel that closes turns the controls back on, also when another one is still open.
        StackedPair{"ShopOverTheControls", [](ModalPanelsFixture& game) { Shop(game); game.Object("UI/layer_RoleControl").SetActive(true); }, "UI/layer_RoleControl/Button_Bag"},
        StackedPair{"SettingsOverTheShop", [](ModalPanelsFixture& game) { Shop(game); game.Manager->Show_Setting_UI(); game.RunFrames(1); }, "UI/Shop/Frame/Close"},
        StackedPair{"BlackScreenOverTheControls", [](ModalPanelsFixture& game) { BlackScreenUp(game); game.Object("UI/layer_RoleControl").SetActive(true); }, "UI/layer_RoleControl/Button_Bag"},
        StackedPair{"BlackScreenOverTheNotice", [](ModalPanelsFixture& game) { BlackScreenUp(game); ShowNotice(game); }, "UI/Notice/Box/Cancel"}),
    [](const testing::TestParamInfo<StackedPair>& pair) { return std::string(pair.param.Name); });

// The top layer's own button under the same kind of tap still works.
struct TopButton {
  const char* Name;
  std::function<void(ModalPanelsFixture&)> Stack;
  const char* Button;
};
void PrintTo(const TopButton& top, std::ostream* out) { *out << top.Name; }

class TopLayerTest : public testing::TestWithParam<TopButton>, public ModalPanelsFixture {};

TEST_P(TopLayerTest, TheTopLayersOwnButtonTakesTheTap) {
  GetParam().Stack(*this);
  int& taps = CountTaps(GetParam().Button);
  Tap(CentreOf(GetParam().Button));
  EXPECT_EQ(taps, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TopLayerTest,
    testing::Values(
        TopButton{"NoticeOverStart", [](ModalPanelsFixture& game) { game.LogIn(); ShowNotice(game); }, "UI/Notice/Box/Cancel"},
        TopButton{"NoticeOverShop", [](ModalPanelsFixture& game) { Shop(game); ShowNotice(game); }, "UI/Notice/Box/Cancel"},
        TopButton{"LoginOverStart", [](ModalPanelsFixture& game) { game.LogIn(); game.Manager->Show_Login_UI(); game.RunFrames(1); }, "UI/Login/Box/Buttons/Login"},
        TopButton{"ShopOverTheControls", [](ModalPanelsFixture& game) { Shop(game); game.Object("UI/layer_RoleControl").SetActive(true); }, "UI/Shop/Frame/Close"},
        TopButton{"SettingsOverTheShop", [](ModalPanelsFixture& game) { Shop(game); game.Manager->Show_Setting_UI(); game.RunFrames(1); }, "UI/Setting/Box/Buttons/Close"}),
    [](const testing::TestParamInfo<TopButton>& top) { return std::string(top.param.Name); });

// The joystick and the action buttons beneath a panel or the black screen take no finger.
class CoveredControlsTest : public testing::TestWithParam<StackedPair>, public ModalPanelsFixture {};

TEST_P(CoveredControlsTest, AFingerOnTheJoystickOrAnActionButtonDoesNothing) {
  GetParam().Stack(*this);
  ASSERT_TRUE(Object("UI/layer_RoleControl").ActiveInHierarchy());
  const engine::Vector2 base = CentreOf("UI/layer_RoleControl/Joystick");
  Finger(base, TouchPhase::Began);
  Finger(base + engine::Vector2(80, 0), TouchPhase::Moved);
  EXPECT_EQ(game::Joystick_UI::Instance->Direction(), engine::Vector3(0.0f));
  Finger(base + engine::Vector2(80, 0), TouchPhase::Ended);
  NoFinger();
  const engine::Vector2 attack = CentreOf("UI/layer_RoleControl/Action_01");
  Finger(attack, TouchPhase::Began);
  Finger(attack, TouchPhase::Stationary);
  const game::ActionButton_UI::State held[] = {game::ActionButton_UI::State::TouchIn, game::ActionButton_UI::State::Touch};
  EXPECT_EQ(game::ActionButton_UI::IsActionButtonInState("Action_01", held), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CoveredControlsTest,
    testing::Values(
        StackedPair{"ShopOverTheControls", [](ModalPanelsFixture& game) { Shop(game); game.Object("UI/layer_RoleControl").SetActive(true); game.RunFrames(1); }, ""},
        StackedPair{"BlackScreenOverTheControls", [](ModalPanelsFixture& game) { BlackScreenUp(game); game.Object("UI/layer_RoleControl").SetActive(true); game.RunFrames(1); }, ""}),
    [](const testing::TestParamInfo<StackedPair>& pair) { return std::string(pair.param.Name); });

}  // namespace
