// Healing from the ally list on a small scene: whose row it taps (the hero when wounded, else the
// most hurt ally), which strip slot it picks, and what it does with no prop, nobody hurt or no
// list coming.
#include "app/bot/Heal.h"

#include <gtest/gtest.h>

#include "tests/app/bot/BotScene.h"

namespace bot_test {
namespace {

constexpr Vector2 ListButton{1200, 40};
Vector2 RowAt(int index) { return Vector2(640.0f, 500.0f - 60.0f * static_cast<float>(index)); }
Vector2 SlotAt(int index) { return Vector2(300.0f + 50.0f * static_cast<float>(index), 150.0f); }

void PutRows(app::Sight& sight, const std::vector<const char*>& hitPoints) {
  sight.AllyRows.Clear();
  for (std::size_t index = 0; index < hitPoints.size(); ++index) {
    app::AllyRow* row = sight.AllyRows.Add();
    row->HitPoints = hitPoints[index];
    row->At = RowAt(static_cast<int>(index));
  }
}

struct Slot {
  const char* Count;
  bool EmptyCup;
  int Heals = 30;
};

void PutSlots(app::Sight& sight, const std::vector<Slot>& slots) {
  sight.PropSlots.Clear();
  for (std::size_t index = 0; index < slots.size(); ++index) {
    app::PropSlot* slot = sight.PropSlots.Add();
    slot->Count = slots[index].Count;
    slot->EmptyCup = slots[index].EmptyCup;
    slot->Heals = slots[index].Heals;
    slot->At = SlotAt(static_cast<int>(index));
  }
}

struct RowCase {
  const char* Name;
  std::vector<const char*> HitPoints;  // the hero's row first
  bool HeroOnly;
  int Expected;  // -1: nobody
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.Name; }

class HealRow : public testing::TestWithParam<RowCase> {};

TEST_P(HealRow, TheWoundedHeroFirstElseTheMostHurtAlly) {
  const RowCase& example = GetParam();
  app::Sight sight;
  PutRows(sight, example.HitPoints);
  const std::optional<int> row = app::Heal::RowToHeal(sight, example.HeroOnly);
  EXPECT_EQ(row.value_or(-1), example.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HealRow,
    testing::Values(RowCase{"WoundedHero", {"40/130", "10/100"}, false, 0},
                    RowCase{"MostHurtAllyWhenTheHeroIsWell", {"120/130", "80/100", "20/100", "50/100"}, false, 2},
                    RowCase{"NobodyHurt", {"130/130", "100/100"}, false, -1},
                    RowCase{"AlliesOnlyTheHeroRowAndHeIsWell", {"125/130"}, false, -1},
                    RowCase{"AnEmptyList", {}, false, -1},
                    RowCase{"AFallenAllyIsNotHealed", {"130/130", "0/100", "90/100"}, false, 2},
                    RowCase{"ALabelItCannotReadIsLeftOut", {"130/130", "--", "70/100"}, false, 2},
                    RowCase{"InAFightOnlyTheHero", {"120/130", "10/100"}, true, -1},
                    RowCase{"InAFightTheWoundedHero", {"30/130", "10/100"}, true, 0},
                    // Off a fight the hero is topped up to near full before the allies.
                    RowCase{"AHeroAtFourFifthsBeforeTheMostHurtAlly", {"104/130", "20/100"}, false, 0},
                    RowCase{"InAFightAHeroAtFourFifthsFightsOn", {"104/130", "20/100"}, true, -1}),
    [](const testing::TestParamInfo<RowCase>& c) { return std::string(c.param.Name); });

TEST(HealSlot, TheWeakestPropThatMakesUpTheLossElseTheStrongestNeverTheEmptyCupOrAnEmptySlot) {
  app::Sight sight;
  PutSlots(sight, {{"3", true, 0}, {"0", false, 600}, {"x", false, 300}, {"2", false, 30}, {"5", false, 200}, {"1", false, 60}});
  EXPECT_EQ(app::Heal::HealingSlot(sight, std::nullopt), SlotAt(4)) << "in a fight: the strongest held";
  EXPECT_EQ(app::Heal::HealingSlot(sight, 25), SlotAt(3));
  EXPECT_EQ(app::Heal::HealingSlot(sight, 50), SlotAt(5));
  EXPECT_EQ(app::Heal::HealingSlot(sight, 450), SlotAt(4)) << "nothing makes it up: the strongest";
  PutSlots(sight, {{"1", true, 0}});
  EXPECT_FALSE(app::Heal::HealingSlot(sight, 10).has_value());
  PutSlots(sight, {});
  EXPECT_FALSE(app::Heal::HealingSlot(sight, std::nullopt).has_value());
}

// The ally list opens from its button and closes from its close button.
class AllyList : public testing::Test {
 protected:
  void SetUp() override {
    scene.PlaceHero({0, 0, 0}, 0.3f);
    scene.View.AllyListButton = ListButton;
    scene.AddButton(ListButton, [this] {
      if (!opens) return;
      scene.ShowPanel(Panel::AllyList);
      PutRows(scene.View, rows);
      PutSlots(scene.View, slots);
    });
    for (int index = 0; index < 4; ++index) {
      scene.AddButton(RowAt(index), [this, index] { healed.push_back(index); });
      scene.AddButton(SlotAt(index), [this, index] { picked.push_back(index); });
    }
  }

  bool Run(bool heroOnly) {
    heal.Begin(heroOnly);
    app::Heal::Progress progress = app::Heal::Progress::Going;
    return scene.RunUntil(2000, [&] { progress = heal.Step(scene.View, scene.Hand); },
                          [&] { return progress == app::Heal::Progress::Done; });
  }

  BotScene scene;
  app::Heal heal;
  bool opens = true;
  std::vector<const char*> rows = {"40/130", "30/100", "90/100"};
  std::vector<Slot> slots = {{"1", true}, {"4", false}};
  std::vector<int> healed;
  std::vector<int> picked;
};

TEST_F(AllyList, PicksAPropTapsTheHeroThenTheMostHurtAllyAndClosesTheList) {
  // The hero's label shows him healed after the first tap.
  scene.AddButton(RowAt(0), [this] { PutRows(scene.View, {"130/130", "30/100", "90/100"}); });
  ASSERT_TRUE(Run(false));
  EXPECT_EQ(picked, (std::vector<int>{1, 1}));
  EXPECT_EQ(healed, (std::vector<int>{0, 1}));
  EXPECT_EQ(heal.Heals(), 2);
  EXPECT_FALSE(scene.View.PanelUp(Panel::AllyList));
}

TEST_F(AllyList, WithOnlyTheEmptyCupInTheStripItClosesWithoutTappingARow) {
  slots = {{"2", true}};
  ASSERT_TRUE(Run(false));
  EXPECT_TRUE(healed.empty());
  EXPECT_EQ(heal.Heals(), 0);
  EXPECT_FALSE(scene.View.PanelUp(Panel::AllyList));
}

TEST_F(AllyList, NobodyHurtClosesTheListAgain) {
  rows = {"130/130"};
  ASSERT_TRUE(Run(false));
  EXPECT_TRUE(healed.empty());
  EXPECT_FALSE(scene.View.PanelUp(Panel::AllyList));
}

TEST_F(AllyList, AListThatNeverComesIsGivenUpOn) {
  opens = false;
  ASSERT_TRUE(Run(true));
  EXPECT_TRUE(healed.empty());
  EXPECT_GT(scene.FramesRun, 500) << "gave up before the list had time to come";
}

TEST_F(AllyList, AListClosedUnderTheBotEndsTheHeal) {
  heal.Begin(true);
  ASSERT_TRUE(scene.RunUntil(200, [&] { heal.Step(scene.View, scene.Hand); }, [&] { return scene.View.PanelUp(Panel::AllyList); }));
  EXPECT_EQ(heal.Step(scene.View, scene.Hand), app::Heal::Progress::Going);  // the bot sees the list
  scene.HidePanel(Panel::AllyList);  // the hero fell: the game closes it
  EXPECT_EQ(heal.Step(scene.View, scene.Hand), app::Heal::Progress::Done);
}

}  // namespace
}  // namespace bot_test
