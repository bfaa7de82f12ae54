/*
 * Lays out the ally list in the shipped scene on several screen sizes and checks by rectangles
 * that rows and prop slots stay within their boxes. SetUp publishes the screen size, starts a game
 * and fills it with allies before a test opens the panel. Rows and slots arrive over several
 * frames, so each test first waits for their number. Rectangles follow a change only after a
 * layout pass, so LaidOutFrames has to run before they are read.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/data/GameData.h"
#include "game/ui/AllyList_UI.h"
#include "game/ui/Bag_UI.h"
#include "tests/game/core/GameFixture.h"

namespace glm {
// A screen size of a table case, as "1280x720".
static void PrintTo(const vec2& size, std::ostream* out) { *out << size.x << "x" << size.y; }
}  // namespace glm

namespace {

// The shipped Main.scene on a screen of the given size, with a game of 50 allies and every
// healing prop: the ally list opened from its button as the player would.
class TownPanelsLayoutTest : public testing::TestWithParam<engine::Vector2>, public testing_support::GameFixture {
 protected:
  // The screen size is published before the login, so the scene is set up for it from the start.
  // The allies go into the game's data before the panel opens and builds its rows from them.
  void SetUp() override {
    engine::input::InputFrame frame;
    frame.ScreenSize = GetParam();
    engine::input::Input::Publish(frame);
    LogInAndStartNewGame();
    game::GameData& data = *Manager->SavedGame();
    for (int i = 0; i < 50; ++i) {
      data.AllyRoleDataList.push_back(std::make_shared<game::RoleData>("Militia", 1, game::RoleData::IdentityType::Ally, 1, 1));
    }
  }
  // The published input is static and would otherwise carry this screen size into the next test.
  void TearDown() override { engine::input::Input::Publish({}); }
  // Frames with the layout pass the game runs at the start of each.
  void LaidOutFrames(int count) {
    // A pass runs before each frame and one more after the last, so changes made during the last
    // frame are in the rectangles too: a count of 2 gives two frames and three passes.
    for (int i = 0; i < count; ++i) {
      engine::ui::UiLayoutSystem::LayOutCanvases();
      RunFrames(1);
    }
    engine::ui::UiLayoutSystem::LayOutCanvases();
  }

  // Whether `row` lies wholly inside `viewport` (half a pixel of rounding allowed).
  static bool Inside(const engine::ui::RectTransform& row, const engine::ui::RectTransform& viewport) {
    // Rectangles are held as centre and size, so an edge is the centre minus or plus half the
    // size. A row with centre 100 and height 40 spans 80 to 120. A viewport starting at 80.4 still
    // takes it, because 80.4 - 0.5 = 79.9 lies below 80.
    const auto& r = row.Rect();
    const auto& v = viewport.Rect();
    return r.Centre.y - r.Size.y / 2 >= v.Centre.y - v.Size.y / 2 - 0.5f && r.Centre.y + r.Size.y / 2 <= v.Centre.y + v.Size.y / 2 + 0.5f &&
           r.Centre.x - r.Size.x / 2 >= v.Centre.x - v.Size.x / 2 - 0.5f && r.Centre.x + r.Size.x / 2 <= v.Centre.x + v.Size.x / 2 + 0.5f;
  }
};

}  // namespace

TEST_P(TownPanelsLayoutTest, FiftyAlliesScrollInsideTheListAndTheLastRowCanBeBroughtIntoView) {
  Manager->Show_AllyList_UI();
  game::AllyList_UI* panel = game::AllyList_UI::Instance;
  ASSERT_NE(panel, nullptr);
  // Rows are added as frames run. The wait ends at 51, one more than the 50 allies added in SetUp,
  // or after 120 frames, when the ASSERT below reports the shortfall.
  for (int frame = 0; frame < 120 && panel->RowCount() < 51; ++frame) RunFrames(1);
  LaidOutFrames(2);
  ASSERT_EQ(panel->RowCount(), 51u);
  // The content object moves when scrolled. Its parent is the fixed window that carries the
  // ScrollRect and against which the rows are measured.
  engine::GameObject* viewportObject = panel->allyContentTransform->Parent();
  auto* scroll = viewportObject->GetComponent<engine::ui::ScrollRect>();
  auto* viewport = viewportObject->GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(scroll, nullptr) << "the rows scroll";
  EXPECT_GT(scroll->MaxScroll().y, 0.0f);
  const auto* first = panel->Row(0).GetGameObject().GetComponent<engine::ui::RectTransform>();
  const auto* last = panel->Row(50).GetGameObject().GetComponent<engine::ui::RectTransform>();
  EXPECT_TRUE(Inside(*first, *viewport));
  // The last row must start out of view, or finding it inside after the scroll would show nothing.
  EXPECT_FALSE(Inside(*last, *viewport));
  scroll->SetScrollPosition(scroll->MaxScroll());
  // Setting the scroll position does not by itself refresh the rectangles read next, so a laid-out
  // frame comes between.
  LaidOutFrames(1);
  EXPECT_TRUE(Inside(*last, *viewport)) << "scrolled to the end, the last row is in view";
  // The whole list panel stays on the screen.
  const auto& frameRect = panel->GetGameObject().Child(0).GetComponent<engine::ui::RectTransform>()->Rect();
  EXPECT_LE(frameRect.Size.x, GetParam().x);
  EXPECT_LE(frameRect.Size.y, GetParam().y);
}

TEST_P(TownPanelsLayoutTest, EveryHealingPropSlotFitsInsideItsStrip) {
  Manager->Show_AllyList_UI();
  game::AllyList_UI* panel = game::AllyList_UI::Instance;
  // The number to wait for comes from the panel's own prop list, so the test keeps up when healing
  // props are added to the tables.
  for (int frame = 0; frame < 120 && panel->PropSlotCount() < panel->PropDataList().size(); ++frame) RunFrames(1);
  LaidOutFrames(2);
  ASSERT_EQ(panel->PropSlotCount(), panel->PropDataList().size());
  const auto* strip = panel->propContentTransform->Parent()->GetComponent<engine::ui::RectTransform>();
  for (std::size_t i = 0; i < panel->PropSlotCount(); ++i) {
    EXPECT_TRUE(Inside(*panel->PropSlot(i).GetGameObject().GetComponent<engine::ui::RectTransform>(), *strip)) << i;
  }
}

// The three shapes differ in width to height, about 1.78, 1.33 and 2.22, so the layout is tried on
// both narrower and wider screens than 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, TownPanelsLayoutTest,
                         testing::Values(engine::Vector2(1280, 720), engine::Vector2(1024, 768), engine::Vector2(2400, 1080)));
