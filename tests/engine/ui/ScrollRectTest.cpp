/*
 * Plays finger, mouse and wheel input frame by frame into a scroll view of fifty button rows, then
 * checks the scroll position, the row rectangles and the clicks. Frame and Wheel each build the
 * input of one frame, and Play runs a list of them in order on the screen the fixture set up.
 * SetScrollPosition moves the rows at once, but rows added, hidden or resized are settled by the
 * next layout, so tests run a frame between such a change and their checks. Expected positions are
 * worked out from the unscrolled row centres plus the scroll, with y growing upwards.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutStats.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiScreen.h"

namespace engine::ui {
namespace {

using input::InputFrame;
using input::MouseState;
using input::Touch;
using input::TouchPhase;

// Marks a Pointer as the mouse: Frame writes such an entry into the mouse state and all other ids
// into the touch list.
constexpr int Mouse = Button::MousePointerId;

// One pointer in one frame: a finger id, or Mouse for the left button.
struct Pointer {
  int Id;
  float X;
  float Y;
  TouchPhase Phase;
};

// An empty list gives a frame with nothing pressed, which the tests use to let time pass. Entries
// with different finger ids add up to several touches, while a second Mouse entry would overwrite
// the first.
InputFrame Frame(std::initializer_list<Pointer> pointers) {
  InputFrame frame;
  for (const Pointer& p : pointers) {
    if (p.Id == Mouse) {
      // The three flags come from the phase: Began gives true, true, false; Moved gives false,
      // true, false; Ended gives false, false, true. The button therefore counts as down in the
      // frame it is pressed but not in the frame it is let go.
      frame.Mouse = MouseState{{p.X, p.Y}, p.Phase == TouchPhase::Began, p.Phase != TouchPhase::Ended, p.Phase == TouchPhase::Ended};
    } else {
      // The zero vector and the 1.0 are the same for every finger, so two cases can differ only in
      // id, position and phase.
      frame.Touches.push_back(Touch{p.Id, {p.X, p.Y}, Vector2(0.0f), 1.0f, p.Phase});
    }
  }
  return frame;
}

// A negative count scrolls towards later rows. The mouse flags keep their defaults, so a wheel
// frame presses nothing.
InputFrame Wheel(Vector2 at, float notches) {
  InputFrame frame;
  frame.Mouse.Position = at;
  frame.Mouse.Wheel = notches;
  return frame;
}

// The viewport is 300x200 in the middle of the screen: x 490..790, y 260..460. Its content
// holds 50 rows 40 high, each a button; unscrolled, row k is centred at y 440 - 40k, so rows
// 0..4 are in view and row 10 (y 40) is far below it. The content is 2000 high: it scrolls
// 0..1800.
class ScrollRectTest : public testing_ui::UiScreen {
 protected:
  // The content starts with height 0 and gets its 2000 from the group and the fitter, 50 rows of
  // 40. Its anchor is the middle of the viewport's top edge, so extra height grows downwards from
  // there.
  void SetUp() override {
    UiScreen::SetUp();
    viewport = &Add(*root, "Viewport", {300, 200});
    viewport->GetGameObject().AddComponent<RectMask>();
    RectTransform& content = Add(viewport->GetGameObject(), "Content", {300, 0}, {0.5f, 1.0f});
    content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    content.GetGameObject().AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 50; ++i) {
      RectTransform& row = Add(content.GetGameObject(), "Row", {300, 40});
      // The index is captured by value, so a click reports the row's number at creation even if
      // rows before it are later hidden or destroyed.
      row.GetGameObject().AddComponent<Button>().AddClickListener([this, i] { clicked.push_back(i); });
      rows.push_back(&row);
    }
    scroll = &viewport->GetGameObject().AddComponent<ScrollRect>();
    scroll->Content = &content.GetGameObject();
    // The first frame lays out the list, so every test starts with placed rows and a known scroll
    // range.
    RunFrame({});
  }

  void Play(const std::vector<InputFrame>& frames) {
    for (const InputFrame& frame : frames) RunFrame(frame);
  }

  RectTransform* viewport = nullptr;
  ScrollRect* scroll = nullptr;
  // Non-owning, in the order of the content's children. A test that destroys a row must also take
  // its pointer out, because later checks walk this list.
  std::vector<RectTransform*> rows;
  std::vector<int> clicked;
};

// Row 0 is centred half a row below the viewport's top, 460 - 20 = 440. The range is 2000 - 200 =
// 1800 down, and 0 across because the content is as wide as the viewport.
TEST_F(ScrollRectTest, TheContentStartsAtTheViewportTop) {
  EXPECT_EQ(rows[0]->Centre(), Vector2(640, 440));
  EXPECT_EQ(scroll->MaxScroll(), Vector2(0, 1800));
}

struct LimitCase {
  // Used as the suffix of the test's name, so gtest needs it to be unique in its suite and free of
  // spaces and punctuation.
  const char* Name;
  float Wanted;
  float Scroll;
};

class ScrollLimits : public ScrollRectTest, public testing::WithParamInterface<LimitCase> {};

// No frame is run after the call, so both the clamping and the move must happen inside
// SetScrollPosition. Asking for 5000 gives 1800, which puts row 49 at 440 - 1960 + 1800 = 280, its
// lower edge on the viewport's bottom at 260.
TEST_P(ScrollLimits, TheScrollStaysBetweenTheStartAndTheEnd) {
  scroll->SetScrollPosition({0, GetParam().Wanted});
  EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, GetParam().Scroll));
  EXPECT_EQ(rows[0]->Centre().y, 440 + GetParam().Scroll) << "the rows move at once";
  EXPECT_EQ(rows[49]->Centre().y, 440 - 49 * 40 + GetParam().Scroll);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollLimits,
                         testing::Values(LimitCase{"BeforeTheStart", -50, 0}, LimitCase{"InTheMiddle", 300, 300},
                                         LimitCase{"ExactlyTheEnd", 1800, 1800}, LimitCase{"PastTheEnd", 5000, 1800}),
                         [](const auto& param) { return param.param.Name; });

// Row 0 would be back at 440 if the content's own Layout used its anchors alone.
TEST_F(ScrollRectTest, TheContentLaidOutOnItsOwnKeepsItsScroll) {
  scroll->SetScrollPosition({0, 300});
  scroll->Content.Get()->GetComponent<RectTransform>()->Layout();
  EXPECT_EQ(rows[0]->Centre().y, 440 + 300) << "placed by its scroll view, not by its anchors";
  EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 300));
}

// Three rows make 120, less than the viewport's 200, so the range is 0 and the content stays at
// the top. The frame has to run before the scroll is set, so that the limit is taken from the
// shrunken content.
TEST_F(ScrollRectTest, ContentShorterThanTheViewportDoesNotScroll) {
  for (std::size_t i = 3; i < rows.size(); ++i) rows[i]->GetGameObject().SetActive(false);
  RunFrame({});
  scroll->SetScrollPosition({0, 100});
  EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 0));
  EXPECT_EQ(rows[0]->Centre(), Vector2(640, 440));
}

// Nothing sets the scroll after the rows go, so the frame itself has to pull 1800 back to 400 -
// 200 = 200. Row 9 then stands at 440 - 360 + 200 = 280.
TEST_F(ScrollRectTest, AListThatLosesRowsAtItsEndIsPulledBackToItsNewEnd) {
  scroll->SetScrollPosition({0, 1800});
  for (std::size_t i = 10; i < rows.size(); ++i) rows[i]->GetGameObject().SetActive(false);
  RunFrame({});
  EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 200)) << "ten rows, 400 high, in a 200-high viewport";
  EXPECT_EQ(rows[9]->Centre().y, 280) << "the last row sits at the viewport's bottom";
}

struct DragCase {
  const char* Name;
  std::vector<InputFrame> Frames;
  float Scroll;
  std::vector<int> Clicked;
};

class Drags : public ScrollRectTest, public testing::WithParamInterface<DragCase> {};

// The scroll equals the finger's whole travel from the press: 360 to 420 gives 60, with nothing
// taken off for the drag threshold. A wobble of 6 still ends as a click on row 2. Inertia is off
// because coasting after the release would add to these exact figures.
TEST_P(Drags, ADragScrollsAndATapClicks) {
  scroll->Inertia = false;
  Play(GetParam().Frames);
  // Two idle frames after the release give a late click or a leftover movement the chance to show
  // up.
  Play({Frame({}), Frame({})});
  EXPECT_EQ(scroll->ScrollPosition().y, GetParam().Scroll);
  EXPECT_EQ(clicked, GetParam().Clicked);
}

// Row 2 is at y 360 before any scroll.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drags,
    testing::Values(
        DragCase{"FingerDragBegunOnARow",
                 {Frame({{0, 640, 360, TouchPhase::Began}}), Frame({{0, 640, 380, TouchPhase::Moved}}), Frame({{0, 640, 420, TouchPhase::Moved}}),
                  Frame({{0, 640, 420, TouchPhase::Ended}})},
                 60,
                 {}},
        DragCase{"MouseDragBegunOnARow",
                 {Frame({{Mouse, 640, 360, TouchPhase::Began}}), Frame({{Mouse, 640, 380, TouchPhase::Moved}}),
                  Frame({{Mouse, 640, 420, TouchPhase::Moved}}), Frame({{Mouse, 640, 420, TouchPhase::Ended}})},
                 60,
                 {}},
        DragCase{"TapOnARow", {Frame({{0, 640, 360, TouchPhase::Began}}), Frame({{0, 640, 360, TouchPhase::Ended}})}, 0, {2}},
        DragCase{"WobbleUnderTheDragThreshold", {Frame({{0, 640, 360, TouchPhase::Began}}), Frame({{0, 640, 366, TouchPhase::Ended}})}, 0, {2}},
        DragCase{"DragPastTheStartIsClampedAndStillNoTap",
                 {Frame({{0, 640, 360, TouchPhase::Began}}), Frame({{0, 640, 330, TouchPhase::Moved}}), Frame({{0, 640, 330, TouchPhase::Ended}})},
                 0,
                 {}},
        DragCase{"DragBegunOutsideTheViewport",
                 {Frame({{0, 640, 600, TouchPhase::Began}}), Frame({{0, 640, 700, TouchPhase::Moved}}), Frame({{0, 640, 700, TouchPhase::Ended}})},
                 0,
                 {}},
        DragCase{"ASecondFingerDoesNotTakeOverTheDrag",
                 {Frame({{0, 640, 360, TouchPhase::Began}}), Frame({{0, 640, 360, TouchPhase::Stationary}, {1, 700, 310, TouchPhase::Began}}),
                  Frame({{0, 640, 360, TouchPhase::Stationary}, {1, 700, 420, TouchPhase::Moved}}),
                  Frame({{0, 640, 360, TouchPhase::Ended}, {1, 700, 420, TouchPhase::Ended}})},
                 0,
                 {2}}),
    [](const auto& param) { return param.param.Name; });

// The same row is tapped at its own centre twice. At y 40 it lies below the viewport's lower edge
// at 260 and gets nothing; scrolled by 400 it stands at 440, where row 0 began, and takes the
// click.
TEST_F(ScrollRectTest, ARowOutsideTheViewportIsNeitherSeenNorTapped) {
  const RectTransform& row10 = *rows[10];
  ASSERT_EQ(row10.Centre(), Vector2(640, 40));
  EXPECT_FALSE(RectMask::ClipRectOf(row10.GetGameObject())->Overlaps(row10.Rect())) << "the renderer skips it";
  EXPECT_FALSE(RectMask::IsVisible(row10, {640, 40}));
  Play({Frame({{0, 640, 40, TouchPhase::Began}}), Frame({{0, 640, 40, TouchPhase::Ended}})});
  EXPECT_TRUE(clicked.empty());

  scroll->SetScrollPosition({0, 400});
  EXPECT_TRUE(RectMask::IsVisible(row10, {640, 440}));
  Play({Frame({{0, 640, 440, TouchPhase::Began}}), Frame({{0, 640, 440, TouchPhase::Ended}})});
  EXPECT_EQ(clicked, std::vector<int>{10});
}

// One notch is worth 60. Two notches down give 120 and one up returns to 60; the wheel at (100,
// 100) is outside the viewport and changes nothing; ten notches up ask for -540 and stop at 0.
TEST_F(ScrollRectTest, TheWheelScrollsOnlyOverTheViewport) {
  Play({Wheel({640, 360}, -2)});
  EXPECT_EQ(scroll->ScrollPosition().y, 120) << "two notches towards the user show later rows";
  Play({Wheel({640, 360}, 1)});
  EXPECT_EQ(scroll->ScrollPosition().y, 60);
  Play({Wheel({100, 100}, -5)});
  EXPECT_EQ(scroll->ScrollPosition().y, 60);
  Play({Wheel({640, 360}, 10)});
  EXPECT_EQ(scroll->ScrollPosition().y, 0);
}

// The finger moves 30 a frame and is lifted at speed. The first frame after the release is the
// yardstick, and the average over the next 30 frames has to be smaller.
TEST_F(ScrollRectTest, AFlickCoastsSlowerAndSlowerUntilItRests) {
  Play({Frame({{0, 640, 300, TouchPhase::Began}}), Frame({{0, 640, 330, TouchPhase::Moved}}), Frame({{0, 640, 360, TouchPhase::Moved}}),
        Frame({{0, 640, 390, TouchPhase::Moved}}), Frame({{0, 640, 390, TouchPhase::Ended}})});
  const float released = scroll->ScrollPosition().y;
  Play({Frame({})});
  const float firstStep = scroll->ScrollPosition().y - released;
  EXPECT_GT(firstStep, 0.0f);
  float last = scroll->ScrollPosition().y;
  for (int frame = 0; frame < 30; ++frame) Play({Frame({})});
  const float laterStep = scroll->ScrollPosition().y - last;
  EXPECT_LT(laterStep / 30.0f, firstStep) << "slower than at the release";
  // The bound makes a list that never comes to rest fail the check below instead of looping for
  // ever.
  for (int frame = 0; frame < 600 && scroll->Velocity() != Vector2(0.0f); ++frame) Play({Frame({})});
  EXPECT_EQ(scroll->Velocity(), Vector2(0.0f));
  last = scroll->ScrollPosition().y;
  Play({Frame({})});
  EXPECT_EQ(scroll->ScrollPosition().y, last);
}

// Only 50 is left before the end, while the finger travels 80. The velocity must drop to 0 there,
// not fade out against the limit.
TEST_F(ScrollRectTest, AFlickStopsAtTheEnd) {
  scroll->SetScrollPosition({0, 1750});
  Play({Frame({{0, 640, 300, TouchPhase::Began}}), Frame({{0, 640, 340, TouchPhase::Moved}}), Frame({{0, 640, 380, TouchPhase::Ended}})});
  Play({Frame({}), Frame({})});
  EXPECT_EQ(scroll->ScrollPosition().y, 1800);
  EXPECT_EQ(scroll->Velocity().y, 0.0f);
}

// The second press uses a new finger id, so it is a fresh touch and not the flick going on. The
// scroll is read after the press frame, so a last step within that frame would not count as
// coasting under the finger.
TEST_F(ScrollRectTest, AFingerOnACoastingListStopsIt) {
  Play({Frame({{0, 640, 300, TouchPhase::Began}}), Frame({{0, 640, 340, TouchPhase::Moved}}), Frame({{0, 640, 380, TouchPhase::Ended}})});
  Play({Frame({{1, 640, 360, TouchPhase::Began}})});
  const float held = scroll->ScrollPosition().y;
  Play({Frame({{1, 640, 360, TouchPhase::Stationary}}), Frame({{1, 640, 360, TouchPhase::Stationary}})});
  EXPECT_EQ(scroll->ScrollPosition().y, held);
  Play({Frame({{1, 640, 360, TouchPhase::Ended}})});
  EXPECT_TRUE(clicked.empty()) << "stopping a coasting list is no tap on the row under the finger";
}

TEST_F(ScrollRectTest, AScrollMovesTheContentAndLaysOutNothingBelowIt) {
  // The counters already hold the work of the fixture's first frame. Resetting before the scroll
  // is set makes them cover both the immediate move and the frame after it, which together may
  // place the content only once.
  LayoutStats::Reset();
  scroll->SetScrollPosition({0, 300});
  RunFrame({});
  EXPECT_EQ(LayoutStats::Placements(), 1u) << "only the content is placed again";
  EXPECT_EQ(LayoutStats::Arrangements(), 0u) << "the rows' arrangement inside the content still holds";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i]->Rect(), (PixelRect{{640, 440 - 40.0f * static_cast<float>(i) + 300}, {300, 40}})) << "row " << i;
  }
  // The content's top edge is at 460 and half its height is 1000, so its centre starts at -540 and
  // the scroll lifts it to -240.
  EXPECT_EQ(scroll->Content.Get()->GetComponent<RectTransform>()->Rect().Centre, Vector2(640, 460 - 1000 + 300));
}

// Rows that rode along with their content through many uneven scroll steps stand where a
// layout computed afresh at that scroll puts them. Not always to the last bit: a fresh layout
// rounds the element's world position once more (parent's centre plus lead, then back through
// the parent's transform), riding does not; at 1,000 pixels a float's last bit is 1/16,000 px.
TEST_F(ScrollRectTest, RowsThatRodeAlongStandWhereAFreshLayoutPutsThem) {
  // Ten rows stay without a label, so the comparison covers both bare rows and rows with a child.
  for (int i = 0; i < 40; ++i) {
    RectTransform& label = Add(rows[static_cast<std::size_t>(i)]->GetGameObject(), "Label", {100, 30}, {0.0f, 0.5f}, {60.3f, 1.7f});
    label.GetGameObject().AddComponent<Text>().SetText("一行");
  }
  RunFrame({});
  for (int step = 1; step <= 45; ++step) {
    // The last step reaches 37.3 * 45 = 1678.5, short of 1800, so no step is clamped and each one
    // moves the rows by an uneven amount.
    scroll->SetScrollPosition({0, 37.3f * static_cast<float>(step)});
    RunFrame({});
  }
  // Each row is followed by its children. The comparison at the end walks in the same order with
  // one running index, so both loops must stay alike.
  std::vector<PixelRect> ridden;
  for (const RectTransform* row : rows) {
    ridden.push_back(row->Rect());
    for (const auto& child : row->GetGameObject().Children()) ridden.push_back(child->GetComponent<RectTransform>()->Rect());
  }
  GameObject& content = *scroll->Content.Get();
  // Afresh: the group arranges every row again, and each label is placed from a changed offset
  // and then from its own one, both computed from its row's rectangle as it stands now.
  content.GetComponent<VerticalLayoutGroup>()->MarkDirty();
  // The second pass takes the nudge back, so the offsets are their own again, up to rounding, when
  // the rectangles are compared.
  for (const float nudge : {1.0f, -1.0f}) {
    for (const auto& row : content.Children()) {
      for (const auto& child : row->Children()) child->GetComponent<RectTransform>()->Offset.y += nudge;
    }
    content.GetComponent<RectTransform>()->Layout();
  }
  // Riding changes only the centre, so sizes must match exactly. The tolerance of 0.001 is about
  // sixteen times the last bit named above, enough for rounding but not for a misplaced row.
  const auto expectSame = [](const PixelRect& fresh, const PixelRect& rode) {
    EXPECT_EQ(fresh.Size, rode.Size);
    EXPECT_NEAR(fresh.Centre.x, rode.Centre.x, 1e-3f);
    EXPECT_NEAR(fresh.Centre.y, rode.Centre.y, 1e-3f);
  };
  std::size_t i = 0;
  for (const RectTransform* row : rows) {
    expectSame(row->Rect(), ridden[i++]);
    for (const auto& child : row->GetGameObject().Children()) expectSame(child->GetComponent<RectTransform>()->Rect(), ridden[i++]);
  }
}

// A change inside a list scrolled to 300 reaches the rows in the next layout.
class ChangesWhileScrolled;
// The fixture is declared ahead because Change takes it by reference, while the fixture's own base
// needs this struct.
struct ChangeCase {
  const char* Name;
  std::function<void(ChangesWhileScrolled&, GameObject& content)> Change;
  // Counts in the list as Change leaves it: once the first row is destroyed and erased, index 0 is
  // the former row 1.
  std::size_t Row;  // the row looked at afterwards
  float RowCentreY;
  float MaxScroll;
};

// The using declarations make protected members public, because the lambdas in the cases are not
// members of the fixture.
class ChangesWhileScrolled : public ScrollRectTest, public testing::WithParamInterface<ChangeCase> {
 public:
  using ScrollRectTest::Add;
  using ScrollRectTest::rows;
  using ScrollRectTest::scene;
};

// The list is settled at 300 before the change, so the second frame has to notice the change
// itself. Growing row 3 from 40 to 80 moves row 4 from 580 to 540 and the end from 1800 to 1840,
// while the scroll stays at 300.
TEST_P(ChangesWhileScrolled, TheRowsAreLaidOutAgain) {
  scroll->SetScrollPosition({0, 300});
  RunFrame({});
  GetParam().Change(*this, *scroll->Content.Get());
  RunFrame({});
  EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 300));
  EXPECT_EQ(scroll->MaxScroll(), Vector2(0, GetParam().MaxScroll));
  EXPECT_EQ(rows[GetParam().Row]->Centre(), Vector2(640, GetParam().RowCentreY));
  for (const RectTransform* row : rows) {
    if (!row->GetGameObject().ActiveSelf()) continue;
    for (const auto& child : row->GetGameObject().Children()) {
      EXPECT_EQ(child->GetComponent<RectTransform>()->Centre(), row->Centre()) << "a row's label stays on its row";
    }
  }
}

// Unscrolled, row k is centred at y 440 - 40k; scrolled by 300 at 740 - 40k.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesWhileScrolled,
    testing::Values(
        ChangeCase{"ARowAddedAtTheEnd",
                   [](ChangesWhileScrolled& test, GameObject& content) { test.rows.push_back(&test.Add(content, "Row", {300, 40})); },
                   50, 740 - 40 * 50, 1840},
        ChangeCase{"TheFirstRowHidden", [](ChangesWhileScrolled&, GameObject& content) { content.Child(0).SetActive(false); }, 1, 740, 1760},
        ChangeCase{"TheFirstRowDestroyed",
                   [](ChangesWhileScrolled& test, GameObject& content) {
                     // The row's pointer leaves the list as well, since the checks afterwards
                     // visit every entry. The flush completes the destruction before the next
                     // layout, where the former row 1 moves up to 740.
                     test.scene.Destroy(content.Child(0));
                     test.rows.erase(test.rows.begin());
                     test.scene.FlushDestroyed();
                   },
                   0, 740, 1760},
        ChangeCase{"ARowGrownToTwoLines",
                   [](ChangesWhileScrolled&, GameObject& content) { content.Child(3).GetComponent<RectTransform>()->Size.y = 80; }, 4, 740 - 40 * 4 - 40,
                   1840},
        ChangeCase{"ARowsLabelGivenNewText",
                   [](ChangesWhileScrolled& test, GameObject& content) {
                     // The label is centred on its row and does not change the row's height, so
                     // neither the row nor the end of the list moves.
                     auto& label = test.Add(content.Child(5), "Label", {280, 30});
                     label.GetGameObject().AddComponent<Text>().SetText("新的名字");
                   },
                   5, 740 - 40 * 5, 1800}),
    [](const auto& param) { return param.param.Name; });

// The label is anchored to the row's left edge, and the offset of 150 is half the row's width,
// which brings it to x 640. Growing it to 60 leaves the 40-high row and its centre at 540
// unchanged.
TEST_F(ScrollRectTest, ARowLabelRidesWithItsRowAndFollowsANewText) {
  RectTransform& label = Add(rows[5]->GetGameObject(), "Label", {280, 30}, {0.0f, 0.5f}, {150, 0});
  Text& text = label.GetGameObject().AddComponent<Text>();
  RunFrame({});
  scroll->SetScrollPosition({0, 300});
  EXPECT_EQ(label.Centre(), Vector2(640, 740 - 40 * 5)) << "moved with its row at once";
  text.SetText("一段长一些的名字");
  label.Size.y = 60;
  RunFrame({});
  EXPECT_EQ(label.Rect(), (PixelRect{{640, 740 - 40 * 5}, {280, 60}}));
}

// The drag keeps its starting point through the resize: the finger at 480 is 120 from the press at
// 360. At 700 it would ask for 340, but ten rows allow only 200. The finger is then above the
// viewport and still holds the drag.
TEST_F(ScrollRectTest, TheContentResizedMidDragKeepsTheDragInsideTheNewEnd) {
  scroll->Inertia = false;
  Play({Frame({{0, 640, 360, TouchPhase::Began}}), Frame({{0, 640, 380, TouchPhase::Moved}}), Frame({{0, 640, 420, TouchPhase::Moved}})});
  ASSERT_EQ(scroll->ScrollPosition().y, 60);
  for (std::size_t i = 10; i < rows.size(); ++i) rows[i]->GetGameObject().SetActive(false);
  Play({Frame({{0, 640, 480, TouchPhase::Moved}})});
  EXPECT_EQ(scroll->ScrollPosition().y, 120);
  EXPECT_EQ(rows[0]->Centre().y, 440 + 120) << "the rows follow the finger";
  Play({Frame({{0, 640, 700, TouchPhase::Moved}})});
  EXPECT_EQ(scroll->ScrollPosition().y, 200) << "ten rows, 400 high, in a 200-high viewport";
  EXPECT_EQ(rows[9]->Centre().y, 280) << "the last row sits at the viewport's bottom";
  Play({Frame({{0, 640, 700, TouchPhase::Ended}}), Frame({})});
  EXPECT_TRUE(clicked.empty());
}

// Row 2 grows by 40 while scrolling is off, so row 3 stands at 440 - 120 - 40 + 300 = 580. After
// enabling, the two notches add 120 to the kept 300.
TEST_F(ScrollRectTest, AScrollViewDisabledAndEnabledKeepsItsRowsAndItsScroll) {
  scroll->SetScrollPosition({0, 300});
  RunFrame({});
  scroll->SetEnabled(false);
  rows[2]->Size.y = 80;
  RunFrame({});
  EXPECT_EQ(rows[0]->Centre().y, 440 + 300) << "the content stays scrolled";
  EXPECT_EQ(rows[3]->Centre().y, 440 - 40 * 3 - 40 + 300) << "and its rows are laid out while the input is off";
  Play({Wheel({640, 360}, -2)});
  EXPECT_EQ(scroll->ScrollPosition().y, 300) << "no input while disabled";
  scroll->SetEnabled(true);
  RunFrame({});
  Play({Wheel({640, 360}, -2)});
  EXPECT_EQ(scroll->ScrollPosition().y, 420);
  EXPECT_EQ(rows[3]->Centre().y, 440 - 40 * 3 - 40 + 420);
}

}  // namespace
}  // namespace engine::ui
