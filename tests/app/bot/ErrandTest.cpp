// The town errands on a small town: the shop's choice of row, each trade panel's visit (an empty
// purse, a panel closed under the bot, another door on the way), the well and the fruit trees.
#include <gtest/gtest.h>

#include <memory>

#include "app/bot/ForgeErrand.h"
#include "app/bot/FruitErrand.h"
#include "app/bot/HireErrand.h"
#include "app/bot/ShopErrand.h"
#include "app/bot/WellErrand.h"
#include "tests/app/bot/BotScene.h"

namespace bot_test {
namespace {

using Progress = app::Errand::Progress;

struct Row {
  const char* Description;
  const char* Price;
};

constexpr Vector2 RowPoint(int index) { return Vector2(600.0f, 500.0f - 40.0f * static_cast<float>(index)); }

void PutRows(app::Sight& sight, const std::vector<Row>& rows) {
  sight.ShopRows.Clear();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    app::ShopRow* row = sight.ShopRows.Add();
    row->Description = rows[index].Description;
    row->Price = rows[index].Price;
    row->At = RowPoint(static_cast<int>(index));
  }
}

const std::vector<Row> TheShop = {{"面包：恢复60点生命", "20"},
                                  {"草药：恢复200点生命", "90"},
                                  {"药水：恢复600点生命", "300"},
                                  {"空杯：可在水井打水", "10"},
                                  {"木箱：装饰", "5"}};

struct PickCase {
  const char* Name;
  int Money;
  int Cups;
  int Water;
  std::vector<Row> Rows;
  int Expected;  // the row picked, -1 for none
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << c.Name; }

class ShopPick : public testing::TestWithParam<PickCase> {};

TEST_P(ShopPick, PicksACupFirstThenTheStrongestHealingItCanSpare) {
  const PickCase& pick = GetParam();
  app::Sight sight;
  sight.Money = pick.Money;
  sight.Cups = pick.Cups;
  sight.Water = pick.Water;
  PutRows(sight, pick.Rows);
  const auto row = app::ShopErrand::PickRow(sight);
  if (pick.Expected < 0) {
    EXPECT_FALSE(row.has_value()) << "picked the row at y " << row->y;
  } else {
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, RowPoint(pick.Expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Purses, ShopPick,
    testing::Values(PickCase{"NoCupYetBuysTheCup", 1000, 0, 0, TheShop, 3},
                    PickCase{"WaterInTheBagIsACup", 1000, 0, 1, TheShop, 2},
                    PickCase{"StrongestAtMostAThirdOfTheMoney", 600, 1, 0, TheShop, 1},
                    PickCase{"NothingThatCheapThenTheCheapestItCanPay", 50, 1, 0, TheShop, 0},
                    PickCase{"NoMoneyBuysNothing", 0, 0, 0, TheShop, -1},
                    PickCase{"TooPoorForACupStillNothingElse", 8, 0, 0, TheShop, -1},
                    PickCase{"APriceLabelItCannotReadIsLeftAlone", 1000, 1, 0, {{"药水：恢复600点生命", "3OO"}, {"面包：恢复60点生命", "20"}}, 1},
                    PickCase{"AnEmptyShop", 1000, 0, 0, {}, -1}),
    [](const testing::TestParamInfo<PickCase>& c) { return std::string(c.param.Name); });

// A town with the three trade doors, the well and the "war" exit between them and the start.
class Town : public testing::Test {
 protected:
  static constexpr Vector3 ShopDoor{8, 0, 0};
  static constexpr Vector3 HireDoor{0, 0, 8};
  static constexpr Vector3 ForgeDoor{-8, 0, 0};
  static constexpr Vector3 Well{0, 0, -8};

  void SetUp() override {
    scene.PlaceHero({0, 0, 0});
    scene.AddExit({4, 0, 0}, "war");  // right on the way to the shop
    scene.AddDoor(Building::Shop, Panel::Shop, ShopDoor, [this](app::Sight& sight) {
      PutRows(sight, TheShop);
      for (int index = 0; index < 5; ++index) scene.AddButton(RowPoint(index), [this, index] { bought.push_back(index); });
    });
    scene.AddDoor(Building::Hire, Panel::Hire, HireDoor, [this](app::Sight& sight) {
      sight.HireRows.Clear();
      for (int index = 0; index < hireOffers; ++index) *sight.HireRows.Add() = RowPoint(index);
    });
    scene.AddDoor(Building::Forge, Panel::Forge, ForgeDoor, [](app::Sight& sight) {
      sight.SwordButton = Vector2(500, 300);
      sight.ShieldButton = Vector2(700, 300);
    });
    scene.View.Buildings[static_cast<std::size_t>(Building::Well)] = Well;
    scene.View.Money = 1000;
    scene.View.Cups = 1;
  }

  // Runs the errand until it is over; the frames it took, or -1 when it never ended.
  int Run(app::Errand& errand, int frames = 6000) {
    errand.Begin();
    travel.Restart();
    Progress progress = Progress::Going;
    const bool over = scene.RunUntil(frames, [&] { progress = errand.Step(scene.View, scene.Hand, travel); },
                                     [&] { return progress != Progress::Going; });
    last = progress;
    return over ? scene.FramesRun : -1;
  }

  BotScene scene;
  app::Travel travel;
  std::vector<int> bought;
  int hireOffers = 2;
  Progress last = Progress::Going;
};

TEST_F(Town, TheShopBuysOneToThreeRowsClosesItsPanelAndTakesNoExitOnTheWay) {
  app::ShopErrand shop;
  ASSERT_GT(Run(shop), 0);
  EXPECT_EQ(last, Progress::Done);
  EXPECT_TRUE(scene.ExitsTaken.empty()) << "walked into the exit on the way to the shop";
  EXPECT_FALSE(scene.View.PanelUp(Panel::Shop)) << "the shop was left open";
  EXPECT_GE(bought.size(), 1u);
  EXPECT_LE(bought.size(), 3u);
  EXPECT_EQ(static_cast<int>(bought.size()), shop.Trades());
}

TEST_F(Town, AnEmptyPurseClosesTheShopSoonInsteadOfWaitingForIt) {
  scene.View.Money = 0;
  app::ShopErrand shop;
  const int walk = Run(shop);
  ASSERT_GT(walk, 0);
  EXPECT_TRUE(bought.empty());
  EXPECT_FALSE(scene.View.PanelUp(Panel::Shop));
  // Walking there takes about 100 frames; the panel must not be held for the whole give-up time.
  EXPECT_LT(walk, 100 + static_cast<int>(app::TradeErrand::NothingToTradeFrames) + 100);
}

TEST_F(Town, APanelClosedUnderTheBotEndsTheErrandWithoutMoreTaps) {
  app::ShopErrand shop;
  shop.Begin();
  travel.Restart();
  // Walk until the shop opens, then the hero falls: the game takes the panel away.
  ASSERT_TRUE(scene.RunUntil(1000, [&] { shop.Step(scene.View, scene.Hand, travel); }, [&] { return scene.View.PanelUp(Panel::Shop); }));
  shop.Step(scene.View, scene.Hand, travel);  // the bot sees its panel
  scene.HidePanel(Panel::Shop);
  scene.View.ChangingMap = true;
  const std::size_t tapsBefore = scene.Taps.size();
  Progress progress = Progress::Going;
  scene.RunUntil(100, [&] { progress = shop.Step(scene.View, scene.Hand, travel); }, [&] { return progress != Progress::Going; });
  EXPECT_EQ(progress, Progress::Done);
  EXPECT_EQ(scene.Taps.size(), tapsBefore);
}

TEST_F(Town, TheHireOfficeWithNobodyOnOfferIsClosedAgain) {
  hireOffers = 0;
  app::HireErrand hire;
  ASSERT_GT(Run(hire), 0);
  EXPECT_FALSE(scene.View.PanelUp(Panel::Hire));
  ASSERT_EQ(scene.Taps.size(), 1u) << "only the close button";
  EXPECT_EQ(scene.Taps.front(), CloseButtonOf(Panel::Hire));
}

TEST_F(Town, TheForgeUpgradesOneWeaponEachTrade) {
  app::ForgeErrand forge;
  ASSERT_GT(Run(forge), 0);
  const Vector2 chosen = forge.UpgradesShield() ? Vector2(700, 300) : Vector2(500, 300);
  ASSERT_EQ(static_cast<int>(scene.Taps.size()), forge.Trades() + 1);
  for (int tap = 0; tap < forge.Trades(); ++tap) EXPECT_EQ(scene.Taps[static_cast<std::size_t>(tap)], chosen);
}

TEST_F(Town, AnotherDoorWalkedIntoOnTheWayIsClosedAndTheErrandGoesOn) {
  // The forge's door stands right on the way to the well.
  scene.AddDoor(Building::Forge, Panel::Forge, {0, 0, -4});
  app::WellErrand well;
  ASSERT_GT(Run(well), 0);
  EXPECT_EQ(last, Progress::Done);
  EXPECT_LT(glm::length(scene.View.Hero->Position - Well), 0.5f);
  EXPECT_FALSE(scene.View.PanelUp(Panel::Forge));
}

TEST_F(Town, ABuildingTheTownDoesNotShowIsNotThere) {
  scene.View.Buildings.fill(std::nullopt);
  app::ShopErrand shop;
  app::WellErrand well;
  Run(shop, 10);
  EXPECT_EQ(last, Progress::NotThere);
  Run(well, 10);
  EXPECT_EQ(last, Progress::NotThere);
  EXPECT_TRUE(scene.Taps.empty());
}

TEST_F(Town, TheFruitTreesArePickedNearestFirstAndOneOutOfReachIsLeft) {
  scene.AddTree({-6, 0, -6}, true);
  scene.AddTree({3, 0, 5}, true);
  scene.AddTree({-6, 0, 6}, false);  // behind a fence: its fruit never comes
  app::FruitErrand fruit;
  ASSERT_GT(Run(fruit), 0);
  EXPECT_EQ(last, Progress::Done);
  EXPECT_EQ(scene.FruitPicked, 10);
  EXPECT_TRUE(scene.ExitsTaken.empty());
}

struct FruitCase {
  const char* Name;
  int FruitInBag;
  int Expected;  // fruit picked
};

void PrintTo(const FruitCase& c, std::ostream* out) { *out << c.Name; }

class FruitStock : public Town, public testing::WithParamInterface<FruitCase> {};

TEST_P(FruitStock, PicksOnlyUntilTheBagHoldsAStockOfFruit) {
  // Three trees of five each in reach: a stock of ten leaves the last one standing.
  scene.AddTree({-4, 0, 2}, true);
  scene.AddTree({2, 0, 5}, true);
  scene.AddTree({-3, 0, -6}, true);
  scene.View.Fruit = GetParam().FruitInBag;
  scene.View.HealingProps = GetParam().FruitInBag;
  app::FruitErrand fruit;
  ASSERT_GT(Run(fruit), 0);
  EXPECT_EQ(last, Progress::Done);
  EXPECT_EQ(scene.FruitPicked, GetParam().Expected);
  EXPECT_EQ(scene.View.Fruit, GetParam().FruitInBag + GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Bags, FruitStock,
                         testing::Values(FruitCase{"AnEmptyBagPicksTwoTrees", 0, 10}, FruitCase{"AFewFruitPicksOneTree", 6, 5},
                                         FruitCase{"AStockPicksNone", app::FruitErrand::EnoughFruit, 0}),
                         [](const testing::TestParamInfo<FruitCase>& c) { return std::string(c.param.Name); });

TEST_F(Town, NoTreeWithFruitIsDoneAtOnce) {
  app::FruitErrand fruit;
  EXPECT_EQ(Run(fruit, 5), 1);
  EXPECT_EQ(last, Progress::Done);
}

}  // namespace
}  // namespace bot_test
