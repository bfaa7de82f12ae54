// Where the tips and the toast stand while a town panel is open, in the shipped Main.scene on
// screens of 16:9, 4:3 and a wide phone: the tips stay readable and never lie over the panel
// the player is tapping (its title, its rows, its close button), and the toast keeps clear of
// every panel's title and tabs.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/input/Input.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/base/Tips.h"
#include "game/ui/GameTips_UI.h"
#include "game/ui/Toast_UI.h"
#include "tests/game/core/GameFixture.h"

namespace {

using engine::ui::PixelRect;

// A town panel: how the game manager opens it and the object that frames its content.
struct TownPanel {
  const char* Name;
  void (game::MyGameManager::*Show)();
  const char* Frame;
};

const TownPanel TownPanels[] = {
    {"Shop", &game::MyGameManager::Show_Shop_UI, "UI/Shop/Frame"},
    {"Hire", &game::MyGameManager::Show_Hire_UI, "UI/Hire/Frame"},
    {"Forge", &game::MyGameManager::Show_WeaponUpgrade_UI, "UI/WeaponUpgrade/Frame"},
    {"Bag", &game::MyGameManager::Show_Bag_UI, "UI/Bag/Frame"},
    {"AllyList", &game::MyGameManager::Show_AllyList_UI, "UI/AllyList/Frame"},
};

const engine::Vector2 Screens[] = {{1280, 720}, {1024, 768}, {2400, 1080}};

// Every box a panel draws its title, tabs and buttons in.
const char* const PanelBoxes[] = {"UI/Shop/Frame",  "UI/Hire/Frame",  "UI/WeaponUpgrade/Frame", "UI/Bag/Frame",
                                  "UI/AllyList/Frame", "UI/Start/Box", "UI/Login/Box", "UI/Setting/Box", "UI/Notice/Box"};

void PrintTo(const TownPanel& panel, std::ostream* out) { *out << panel.Name; }

// A new game on the home map on a screen of the given size, tips shown by the tips area.
class OnScreen : public testing_support::GameFixture {
 protected:
  void Start(engine::Vector2 screen) {
    engine::input::InputFrame frame;
    frame.ScreenSize = screen;
    engine::input::Input::Publish(frame);
    App->AddSystem(_layout);
    LogInAndStartNewGame();
    // The fixture collects tips for itself; the tips area takes them back, as in the game.
    engine::GameObject& tips = game::GameTips_UI::Instance->GetGameObject();
    tips.SetActive(false);
    tips.SetActive(true);
  }
  ~OnScreen() { engine::input::Input::Publish({}); }

  PixelRect RectOf(const std::string& path) {
    engine::GameObject* object = App->GetScene().Find(path);
    if (object == nullptr) throw std::logic_error("no " + path);
    return object->GetComponent<engine::ui::RectTransform>()->Rect();
  }
  // The part of a tip the player sees: its rectangle within the tips area's mask.
  static PixelRect VisiblePart(const game::GameTipsItem_UI& tip) {
    const PixelRect rect = tip.GetGameObject().GetComponent<engine::ui::RectTransform>()->Rect();
    const std::optional<PixelRect> clip = engine::ui::RectMask::ClipRectOf(tip.GetGameObject());
    return clip ? PixelRect::Intersect(rect, *clip) : rect;
  }

  engine::ui::UiLayoutSystem _layout;
};

class TipsPlacementTest : public testing::TestWithParam<std::tuple<TownPanel, engine::Vector2>>, public OnScreen {
 protected:
  void SetUp() override { Start(std::get<1>(GetParam())); }
};

class ToastPlacementTest : public testing::TestWithParam<engine::Vector2>, public OnScreen {
 protected:
  void SetUp() override { Start(GetParam()); }
};

TEST_P(TipsPlacementTest, TipsAfterThreePurchasesAreReadableAndLieOverNothingOfTheOpenPanel) {
  const TownPanel& panel = std::get<0>(GetParam());
  (Manager->*panel.Show)();
  RunFrames(3);
  // Three purchases: each takes the money and gives the item, with a tip for both.
  for (int purchase = 0; purchase < 3; ++purchase) {
    game::Tips::Add(5, "金币-15=85", 5);
    game::Tips::Add(3, "获得松软的面包x1", 5);
    RunFrames(1);
  }
  RunFrames(2);
  const auto& live = game::GameTips_UI::Instance->LiveTips();
  ASSERT_EQ(live.size(), 6u);
  const PixelRect frame = RectOf(panel.Frame);
  for (std::size_t i = 0; i < live.size(); ++i) {
    const PixelRect seen = VisiblePart(*live[i]);
    EXPECT_TRUE(seen.IsEmpty() || !seen.Overlaps(frame)) << "tip " << i << " lies over the panel";
  }
  const game::GameTipsItem_UI& newest = *live.back();
  const PixelRect whole = newest.GetGameObject().GetComponent<engine::ui::RectTransform>()->Rect();
  // Whole, but for the rounding of a scaled layout.
  EXPECT_GE(VisiblePart(newest).Size.x, whole.Size.x - 0.5f) << "the newest tip is seen whole";
  EXPECT_GE(VisiblePart(newest).Size.y, whole.Size.y - 0.5f) << "the newest tip is seen whole";
  const PixelRect screen{std::get<1>(GetParam()) * 0.5f, std::get<1>(GetParam())};
  EXPECT_EQ(PixelRect::Intersect(VisiblePart(newest), screen), VisiblePart(newest)) << "on the screen";
}

TEST_P(ToastPlacementTest, TheToastKeepsClearOfEveryPanelsTitleAndTabs) {
  game::Toast_UI::Instance->Show("登录成功");
  RunFrames(2);
  const PixelRect toast = RectOf("UI/Toast_UI");
  for (const char* box : PanelBoxes) {
    // Each panel laid out as it stands when shown.
    engine::GameObject& panel = *App->GetScene().Find(box)->Parent();
    const bool shown = panel.ActiveSelf();
    panel.SetActive(true);
    engine::ui::UiLayoutSystem::LayOutCanvases();
    EXPECT_FALSE(toast.Overlaps(RectOf(box))) << box;
    panel.SetActive(shown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TipsPlacementTest,
    testing::Combine(testing::ValuesIn(TownPanels),
                     testing::ValuesIn(Screens)),
    [](const testing::TestParamInfo<std::tuple<TownPanel, engine::Vector2>>& param) {
      const engine::Vector2 screen = std::get<1>(param.param);
      return std::string(std::get<0>(param.param).Name) + "_" + std::to_string(static_cast<int>(screen.x)) + "x" +
             std::to_string(static_cast<int>(screen.y));
    });

INSTANTIATE_TEST_SUITE_P(Screens, ToastPlacementTest, testing::ValuesIn(Screens), [](const testing::TestParamInfo<engine::Vector2>& param) {
  return std::to_string(static_cast<int>(param.param.x)) + "x" + std::to_string(static_cast<int>(param.param.y));
});

}  // namespace
