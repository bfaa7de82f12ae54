/*
 * Checks the bag panel's slots against the saved game's prop list: how many there are, what they
 * display, how taps move the selection, and how slots travel between panel and pool. A test sets
 * the entries, shows the panel and runs frames until filling ends, because the first slots arrive
 * late, and then taps slots or counts idle ones. The panel keeps its slots while hidden and asks
 * for or returns just the difference, which several tests measure through the log and the pool
 * size. Two parameterised suites cover the padding and interrupted fills.
 */
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/Bag_UI.h"
#include "tests/game/ui/TownPanelFixture.h"

using game::Bag_UI;
using game::BagItem_UI;
using game::PropNode;
using namespace trade_testing;

namespace {

class Bag_UITest : public town_testing::TownPanelFixture {
 protected:
  Bag_UITest() : panel(MakePanel<Bag_UI>("Bag", content)) {
    panel.contentTransform = content;
    RunFrames(1);
  }
  // Entry i gets the count i + 1, so the number a slot displays tells which bag entry it came
  // from.
  void SetEntries(std::size_t count) {
    Game.Data.PropNodeList.clear();
    for (std::size_t i = 0; i < count; ++i) Game.Data.PropNodeList.push_back({Fruit, static_cast<int>(i) + 1});
  }
  // Waits on Filling and not on a slot count, as the number of slots is padded and can differ from
  // the number of entries.
  void ShowAndFill() {
    panel.Show();
    FramesUntil([this] { return !panel.Filling(); });
  }
  int Idle() const { return Loader->FindPool(Bag_UI::SlotTemplateKey)->PoolSize(); }
  // Old tips are cleared first, so afterwards ShownTips holds what this one tap brought up; an
  // empty list means the tap described nothing.
  void Tap(std::size_t slot) {
    ShownTips().clear();
    panel.Slot(slot).OnClicked.Invoke(&panel.Slot(slot));
  }
  std::vector<bool> Highlights() const {
    std::vector<bool> flags;
    for (std::size_t i = 0; i < panel.SlotCount(); ++i) flags.push_back(panel.Slot(i).Clicked());
    return flags;
  }

  // Has to come before panel, whose initialiser hands it to MakePanel. Placed after, its own
  // nullptr initialiser would run last and undo the value.
  engine::GameObject* content = nullptr;
  Bag_UI& panel;
};

struct SlotCase {
  std::size_t entries;
  std::size_t slots;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SlotCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.entries << " entries"; }

class Bag_UISlotCountTest : public Bag_UITest, public testing::WithParamInterface<SlotCase> {};

TEST_P(Bag_UISlotCountTest, EntriesAreShownInBagOrderAndPaddedToAMultipleOfFive) {
  SetEntries(GetParam().entries);
  ShowAndFill();
  ASSERT_EQ(panel.SlotCount(), GetParam().slots);
  EXPECT_EQ(content->ChildCount(), GetParam().slots);
  for (std::size_t i = 0; i < panel.SlotCount(); ++i) {
    const BagItem_UI& slot = panel.Slot(i);
    if (i < GetParam().entries) {
      ASSERT_TRUE(slot.ThePropNode.has_value());
      EXPECT_EQ(slot.text->GetText(), std::to_string(i + 1));
      EXPECT_EQ(slot.itemImage->TintColor.a, 1.0f);
    } else {
      EXPECT_FALSE(slot.ThePropNode.has_value()) << "slot " << i << " pads the line";
      EXPECT_EQ(slot.text->GetText(), "");
      EXPECT_EQ(slot.itemImage->TintColor.a, 0.0f);
    }
  }
}

// Covers both sides of a full line: 5 entries fill it without padding, while a sixth opens a
// second line and gives 10 slots. An empty bag gets no slots at all, not a line of blanks.
INSTANTIATE_TEST_SUITE_P(Counts, Bag_UISlotCountTest,
                         testing::Values(SlotCase{0, 0}, SlotCase{1, 5}, SlotCase{5, 5}, SlotCase{6, 10}, SlotCase{11, 15}));

}  // namespace

// Six entries need 10 slots and the panel starts with none, so the log shows the difference, 10,
// followed by ten requests. Other messages are filtered out. On the second show the difference is
// zero, because hiding kept the slots.
TEST_F(Bag_UITest, EachSlotRequestLogsLoadBagItemOnceInOrderAfterTheSlotDelta) {
  SetEntries(6);
  Log.Clear();
  ShowAndFill();
  std::vector<std::string> lines;
  for (const testing_support::LogLine& line : Log.Lines()) {
    if (line.Level == engine::LogLevel::Info && (line.Text == "10" || line.Text == "load bag item")) lines.push_back(line.Text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"10", "load bag item", "load bag item", "load bag item", "load bag item", "load bag item",
                                             "load bag item", "load bag item", "load bag item", "load bag item", "load bag item"}));
  panel.Hide();
  Log.Clear();
  ShowAndFill();
  for (const testing_support::LogLine& line : Log.Lines()) EXPECT_NE(line.Text, "load bag item") << "no slot was requested again";
}

// 11 entries take 15 slots and 4 take 5, so 10 go back. Comparing with the idle count from before
// keeps slots that were already in the pool out of the result.
TEST_F(Bag_UITest, AShrunkBagGivesItsSurplusSlotsBackToThePool) {
  SetEntries(11);
  ShowAndFill();
  const int idleBefore = Idle();
  panel.Hide();
  SetEntries(4);
  ShowAndFill();
  EXPECT_EQ(panel.SlotCount(), 5u);
  EXPECT_EQ(Idle() - idleBefore, 10);
}

TEST_F(Bag_UITest, ATapSelectsAndDescribesASecondTapDeselectsAndAnotherMovesTheSelection) {
  SetEntries(2);
  // The second entry becomes another prop, so that the two descriptions differ and a tip left from
  // the wrong slot would be noticed.
  Game.Data.PropNodeList[1] = {Bread, 1};
  ShowAndFill();
  Tap(0);
  EXPECT_THAT(Highlights(), testing::ElementsAre(true, false, false, false, false));
  EXPECT_THAT(ShownTips(), testing::ElementsAre(game::MyCommonData::PropID_PropData_Dic().At(Fruit).Description));
  Tap(0);
  EXPECT_THAT(Highlights(), testing::Each(false));
  EXPECT_TRUE(ShownTips().empty());
  Tap(0);
  Tap(1);
  EXPECT_THAT(Highlights(), testing::ElementsAre(false, true, false, false, false));
  EXPECT_THAT(ShownTips(), testing::ElementsAre(game::MyCommonData::PropID_PropData_Dic().At(Bread).Description));
  Tap(4);
  EXPECT_THAT(Highlights(), testing::Each(false)) << "an empty slot takes the selection but shows nothing";
  EXPECT_TRUE(ShownTips().empty());
}

// Hiding removes the highlight but not the remembered selection. The first tap on that slot
// therefore counts as a second tap and deselects it, and the one after selects it again.
TEST_F(Bag_UITest, AfterHidingTheFirstTapOnTheRememberedSlotOnlyForgetsIt) {
  SetEntries(1);
  ShowAndFill();
  Tap(0);
  panel.Hide();
  ShowAndFill();
  Tap(0);
  EXPECT_FALSE(panel.Slot(0).Clicked());
  EXPECT_TRUE(ShownTips().empty());
  Tap(0);
  EXPECT_TRUE(panel.Slot(0).Clicked());
  EXPECT_EQ(ShownTips().size(), 1u);
}

// The slots go from 15 to 5 and back to 15, so ten of them pass through the pool. A tap handler
// left over from the first use would run beside the new one. Slot 12 is padding, tapped first to
// put the selection elsewhere; slot 10 holds the last entry, so its tap must select and describe
// it.
TEST_F(Bag_UITest, ASlotHandedOutAgainReactsToATapExactlyOnce) {
  SetEntries(11);
  ShowAndFill();
  SetEntries(1);
  ShowAndFill();
  SetEntries(11);
  ShowAndFill();
  Tap(12);
  Tap(10);
  EXPECT_EQ(ShownTips().size(), 1u) << "one description for one tap on a reused slot";
}

// The first fill waits frames for the template; hiding or showing again meanwhile must end
// with exactly the wanted slots, each once, and nothing taken from the pool left behind.
struct InterruptCase {
  // Also used as the suffix of the test's name, so it has to be unique and free of spaces.
  const char* name;
  bool hideFirst;
  int framesBefore;
};

class Bag_UIInterruptTest : public Bag_UITest, public testing::WithParamInterface<InterruptCase> {};

TEST_P(Bag_UIInterruptTest, AFillInterruptedWhileItWaitsEndsWithEverySlotOnce) {
  SetEntries(7);
  panel.Show();
  RunFrames(GetParam().framesBefore);
  ASSERT_TRUE(panel.Filling()) << "the template is still loading";
  if (GetParam().hideFirst) {
    panel.Hide();
    RunFrames(3);
  }
  ShowAndFill();
  ASSERT_EQ(panel.SlotCount(), 10u);
  // Collects slot addresses, so a slot listed twice would leave fewer than 10 in the set although
  // SlotCount still said 10.
  std::set<const BagItem_UI*> distinct;
  for (std::size_t i = 0; i < panel.SlotCount(); ++i) distinct.insert(&panel.Slot(i));
  EXPECT_EQ(distinct.size(), 10u);
  EXPECT_EQ(content->ChildCount(), 10u);
  EXPECT_EQ(Idle(), 0) << "every slot delivered is in the list";
  Tap(0);
  EXPECT_EQ(ShownTips().size(), 1u) << "a slot attached once reports a tap once";
}

INSTANTIATE_TEST_SUITE_P(Interruptions, Bag_UIInterruptTest,
                         testing::Values(InterruptCase{"HiddenThenShown", true, 0}, InterruptCase{"ShownTwice", false, 0},
                                         InterruptCase{"HiddenAFrameLater", true, 1}),
                         [](const testing::TestParamInfo<InterruptCase>& param) { return std::string(param.param.name); });
