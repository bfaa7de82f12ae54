/*
 * Tips are added to a live tips area and then checked through its list of shown tips and their
 * labels. Two clocks drive the tests: RunFrames lets the frame loop bring in the tip template,
 * while UiUpdate raises the event that ages the tips by a chosen number of seconds. Until the
 * template has arrived an added tip waits; afterwards it shows within the same call. An expired
 * tip returns to its pool and is handed out again, so many tests warm the pool first and then work
 * without waiting for frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/base/MyEvents.h"
#include "game/data/MyCommonData.h"
#include "game/ui/GameTips_UI.h"
#include "game/world/RolePlacer.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/LogCapture.h"

using game::GameTips_UI;
using game::GameTipsItem_UI;
using game::MyEvents;

namespace {

// The world fixture plus a tips area on the canvas and the shipped tables (for prop icons).
class GameTips_UITest : public testing::Test, public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    // The tables have to be in the content folder before Init, so that prop 1 can be looked up
    // later. A plain copy takes the files directly inside the folder, not its subfolders, and
    // throws if a file is already there.
    std::filesystem::copy(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content/CSV", Content / "CSV");
    game::MyCommonData::Init();
    engine::GameObject& area = App->GetScene().CreateObject("Tips");
    container = &area.CreateChild("Content");
    tips = &area.AddComponent<GameTips_UI>();
    tips->contentTransform = container;
  }

  // One UI update of `seconds`, as the frame loop raises it.
  static void UiUpdate(float seconds) { MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {seconds}); }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& tip : tips->LiveTips()) texts.push_back(tip->text->GetText());
    return texts;
  }
  // Leaves the template loaded, one tip in the pool and no live tip: the three frames bring the
  // tip up, and the one-second update uses up its whole lifetime. Tests that call this can read a
  // new tip straight after AddTip.
  void WarmTipPool() {
    tips->AddTip("warm", 1);
    RunFrames(3);
    UiUpdate(1.0f);
  }

  engine::GameObject* container = nullptr;
  GameTips_UI* tips = nullptr;
};

}  // namespace

TEST_F(GameTips_UITest, WithThePoolWarmATipShowsInTheSameFrameAsTheLastChild) {
  WarmTipPool();
  // This child is newer than the pooled tip, so the last-child check below holds only if showing a
  // tip places it behind everything already in the area.
  container->CreateChild("earlier");
  tips->AddTip("保存成功", 5);
  ASSERT_EQ(tips->LiveTips().size(), 1u);
  GameTipsItem_UI* tip = tips->LiveTips()[0].Get();
  EXPECT_TRUE(tip->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(&container->Child(container->ChildCount() - 1), &tip->GetGameObject());
  EXPECT_EQ(tip->text->GetText(), "保存成功");
  EXPECT_FALSE(tip->icon->GetGameObject().ActiveSelf()) << "a text-only tip hides its icon";
}

// A 400-high tips area in the middle of the screen (y 160..560) stacking its 56-high tips
// from the bottom, 6 apart: the newest sits at the bottom and older ones move up.
TEST_F(GameTips_UITest, InAVerticalLayoutTheNewestTipIsAtTheBottomAndOlderOnesMoveUp) {
  engine::GameObject& ui = App->GetScene().CreateObject("StackUI");
  ui.AddComponent<engine::ui::Canvas>();
  engine::GameObject& stack = ui.CreateChild("TipsContent");
  stack.AddComponent<engine::ui::RectTransform>().Size = engine::Vector2(520, 400);
  auto& column = stack.AddComponent<engine::ui::VerticalLayoutGroup>();
  column.Spacing = 6;
  column.ChildAlignment = engine::ui::TextAlignment::LowerCenter;
  tips->contentTransform = &stack;
  // The shipped tip, 520x56 on a RectTransform, in place of the fixture's bare one.
  std::filesystem::copy_file(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content/Prefabs/UI/GameTipsItem_UI.prefab",
                             Content / "Prefabs/UI/GameTipsItem_UI.prefab", std::filesystem::copy_options::overwrite_existing);
  // Warming comes after the prefab is replaced and the area redirected, because it is what loads
  // the template that the later tips are made from.
  WarmTipPool();
  // Gives the centre heights in the order of the live list, oldest first. The layout pass runs
  // here because adding or expiring a tip changes the children and their positions must be worked
  // out again before they are read.
  auto centres = [this] {
    engine::ui::UiLayoutSystem::LayOutCanvases();
    std::vector<float> heights;
    for (const auto& tip : tips->LiveTips()) {
      const auto* rect = tip->GetGameObject().GetComponent<engine::ui::RectTransform>();
      if (rect == nullptr) throw std::logic_error("the tip has no RectTransform");
      heights.push_back(rect->Centre().y);
    }
    return heights;
  };
  tips->AddTip("a", 5);
  tips->AddTip("b", 5);
  RunFrames(3);
  // The lowest tip's centre is the area's bottom edge plus half a tip, 160 + 28 = 188. Each older
  // tip is 56 + 6 = 62 higher, so "a" is at 250.
  EXPECT_THAT(centres(), testing::ElementsAre(250, 188));
  // Ages "a" and "b" to 3 s before "c" exists. The later 2 s update then brings those two to 5 s
  // and "c" only to 2 s.
  UiUpdate(3.0f);
  tips->AddTip("c", 5);
  RunFrames(3);
  EXPECT_THAT(centres(), testing::ElementsAre(312, 250, 188));
  UiUpdate(2.0f);
  EXPECT_THAT(centres(), testing::ElementsAre(188)) << "the two older tips left; the newest stays at the bottom";
}

TEST_F(GameTips_UITest, TipsAppearInTheOrderAddedEvenWhenTheFirstWaitsForTheTemplate) {
  tips->AddTip("first", 5);
  tips->AddTip("second", 5);
  // The pool is cold here, so neither tip may show yet. "second" must not overtake "first" once
  // the template arrives.
  EXPECT_TRUE(tips->LiveTips().empty());
  RunFrames(3);
  EXPECT_THAT(ShownTexts(), testing::ElementsAre("first", "second"));
}

TEST_F(GameTips_UITest, TipsExpireAtTheirSummedTimeAndLaterOnesKeepTheirPlaces) {
  WarmTipPool();
  tips->AddTip("a", 5);
  tips->AddTip("b", 5);
  // From here "c" runs 2 s behind: when "a" and "b" reach 4.9 s and 5 s, "c" is at 2.9 s and 3 s,
  // and the last two updates take it to 4.9 s and 5 s.
  UiUpdate(2.0f);
  tips->AddTip("c", 5);
  UiUpdate(2.9f);
  EXPECT_THAT(ShownTexts(), testing::ElementsAre("a", "b", "c")) << "4.9 s is not yet 5";
  UiUpdate(0.1f);
  EXPECT_THAT(ShownTexts(), testing::ElementsAre("c")) << "both reach 5 s in the same frame";
  UiUpdate(1.9f);
  EXPECT_THAT(ShownTexts(), testing::ElementsAre("c"));
  UiUpdate(0.1f);
  EXPECT_TRUE(ShownTexts().empty());
  // At most three tips were live at once, and the one from warming was reused for them, so the
  // pool holds three and not four.
  EXPECT_EQ(Loader->FindPool("GameTipsItem_UI")->PoolSize(), 3) << "expired tips go back to their pool";
}

TEST_F(GameTips_UITest, AReusedTipShowsTheNewTextIconStateAndAFreshLifetime) {
  WarmTipPool();
  tips->AddTip(1, "获得 果子", 5);
  // The address is kept beyond the tip's expiry to recognise it again. That works because an
  // expired tip is pooled, not destroyed.
  GameTipsItem_UI* itemTip = tips->LiveTips()[0].Get();
  EXPECT_TRUE(itemTip->icon->GetGameObject().ActiveSelf());
  EXPECT_EQ(itemTip->icon->Sprite, game::MyCommonData::PropID_PropData_Dic().At(1).SpritePath);
  UiUpdate(5.0f);
  ASSERT_TRUE(tips->LiveTips().empty());

  tips->AddTip("只是文字", 2);
  GameTipsItem_UI* reused = tips->LiveTips()[0].Get();
  EXPECT_EQ(reused, itemTip) << "the pool hands back the tip just released";
  EXPECT_EQ(reused->text->GetText(), "只是文字");
  EXPECT_FALSE(reused->icon->GetGameObject().ActiveSelf());
  // The tip already lived 5 s in its earlier use. If that time were carried over, this update
  // would remove it at once, since its new lifetime is only 2 s.
  UiUpdate(1.9f);
  EXPECT_EQ(tips->LiveTips().size(), 1u) << "the lifetime starts afresh";
  UiUpdate(0.1f);
  EXPECT_TRUE(tips->LiveTips().empty());
}

// A tip has room for the longest tip from its first showing on (or from a map's loading): texts
// up to the room stay in the label's own buffer, a longer one still shows whole, and the area
// with room made shows as many tips as before in the same order.
TEST_F(GameTips_UITest, ATipWithRoomMadeShowsTextsUpToItInPlaceAndALongerOneWhole) {
  WarmTipPool();
  tips->MakeRoom(3);
  tips->AddTip("first", 5);
  GameTipsItem_UI* tip = tips->LiveTips()[0].Get();
  // The label's character storage keeps this address only as long as the string is not
  // reallocated, which makes it a test for growth.
  const char* buffer = tip->text->GetText().data();
  UiUpdate(5.0f);

  // Exactly as long as the room, the largest text that must still fit without a new buffer.
  const std::string longest(GameTipsItem_UI::TextRoom, 'a');
  tips->AddTip(longest, 5);
  // The buffer comparison below means something only if the same tip, and so the same label, came
  // back from the pool.
  ASSERT_EQ(tips->LiveTips()[0].Get(), tip);
  EXPECT_EQ(tip->text->GetText(), longest);
  EXPECT_EQ(tip->text->GetText().data(), buffer) << "a text that fits the room stays in the buffer";
  UiUpdate(5.0f);

  // Past the room the buffer may change, so only the whole text and the order of the tips are
  // checked.
  const std::string longer(GameTipsItem_UI::TextRoom + 40, 'b');
  tips->AddTip(longer, 5);
  tips->AddTip("second", 5);
  tips->AddTip("third", 5);
  RunFrames(3);
  EXPECT_THAT(ShownTexts(), testing::ElementsAre(longer, "second", "third"));
}

// A burst of more tips than room was made for (many kills at once in a big fight): the newest
// take the places of the oldest, which go back to their pool, and the live list does not grow.
TEST_F(GameTips_UITest, ABurstBeyondTheRoomMadeShowsTheNewestInTheRoomAndReturnsTheOldest) {
  WarmTipPool();
  tips->MakeRoom(3);
  // The list's storage address changes if the vector has to grow, so comparing it later shows
  // whether the burst stayed within the three places.
  const auto* list = tips->LiveTips().data();
  // With room for three, "d" pushes out "a" and "e" pushes out "b", which leaves "c", "d" and "e".
  for (const char* text : {"a", "b", "c", "d", "e"}) tips->AddTip(text, 5);
  RunFrames(3);
  EXPECT_THAT(ShownTexts(), testing::ElementsAre("c", "d", "e"));
  EXPECT_EQ(tips->LiveTips().data(), list) << "the live list grew past its room";
  EXPECT_GE(Loader->FindPool("GameTipsItem_UI")->PoolSize(), 1) << "the oldest went back to the pool";
  UiUpdate(5.0f);
  EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(GameTips_UITest, AnUpdateWithoutExactlyOneTimeValueIsRefused) {
  // The listener's exception passes out through Call to whoever raised the event.
  EXPECT_THROW(MyEvents::Call(MyEvents::EventKey::OnUIUpdate), std::runtime_error);
  try {
    MyEvents::Call(MyEvents::EventKey::OnUIUpdate, {1.0f, 2.0f});
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "objs length not 1");
  }
}

TEST_F(GameTips_UITest, AFullPlacementGridRefusesTheNextFighterWithATip) {
  WarmTipPool();
  game::MyObject* marker = Loader->Get("Marker");
  marker->GetGameObject().SetActive(true);
  auto& placer = *marker->GetGameObject().GetComponent<game::RolePlacer>();
  game::MyObject* fighter = Loader->Get("Tree");
  // The same fighter can be placed repeatedly, and each placing takes another place, so one object
  // is enough to fill all 780.
  for (int i = 0; i < 780; ++i) placer.Place(*fighter);
  // A known position to compare with: a placing that went through would move the fighter away from
  // it.
  fighter->GetTransform().SetPosition({-50, 0, -50});
  placer.Place(*fighter);
  placer.Place(*fighter);
  EXPECT_EQ(fighter->GetTransform().Position(), engine::Vector3(-50, 0, -50)) << "a refused fighter stays where it was";
  EXPECT_EQ(placer.PlacedCount(), 780);
  // Two refusals give two tips; equal texts are not merged into one.
  EXPECT_THAT(ShownTexts(), testing::ElementsAre("人员数量超出上限，最多支持780人出战", "人员数量超出上限，最多支持780人出战"));
}

TEST_F(GameTips_UITest, ATipWithNoTemplateRegistryOrNoContentIsAClearErrorNotACrash) {
  struct Case {
    const char* Missing;
    std::function<void()> Remove;
  };
  // Each case takes away one thing AddTip needs and names the text its error must contain. The
  // loop puts both back after each round, so the cases never add up.
  const Case cases[] = {
      {"no template registry is enabled", [this] { Loader->SetEnabled(false); }},
      {"its contentTransform is not set", [this] { tips->contentTransform = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Missing);
    c.Remove();
    // A new capture for each round, so that an error logged in one case cannot satisfy the next.
    testing_support::LogCapture log;
    tips->AddTip("保存成功", 5);
    // Frames and an update run after the failed call as well, so trouble that would come only
    // later, while loading or ageing, is also caught.
    RunFrames(3);
    UiUpdate(1.0f);
    EXPECT_TRUE(tips->LiveTips().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.Missing)) << c.Missing;
    // The error carries the tip's own text, so the lost message can still be read in the log.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "保存成功"));
    Loader->SetEnabled(true);
    tips->contentTransform = container;
  }
  tips->AddTip("back", 5);
  RunFrames(3);
  // Only the new tip shows: those that failed were dropped, not kept waiting for the missing part.
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"back"}) << "with both in place tips show again";
}
