// The driver over the behaviours on a small game: it logs in, runs its errands in town without
// taking an exit it did not mean to, heals before leaving, leaves by the "war" exit, fights,
// saves, rests at home when the party is weak, and waits whenever a map changes under it.
#include "app/bot/AutoplayBot.h"

#include <gtest/gtest.h>

#include "tests/app/bot/BotScene.h"

namespace bot_test {
namespace {

using State = app::AutoplayBot::State;

constexpr Vector2 LoginButton{640, 300};
constexpr Vector2 NewGameButton{640, 360};

class SmallGame : public testing::Test {
 protected:
  void SetUp() override {
    scene.View.GameStarted = false;
    scene.ShowPanel(Panel::Login);
    scene.View.LoginButton = LoginButton;
    scene.AddButton(LoginButton, [this] {
      scene.HidePanel(Panel::Login);
      scene.ShowPanel(Panel::Start);
      scene.View.NewGameButton = NewGameButton;
    });
    scene.AddButton(NewGameButton, [this] {
      scene.HidePanel(Panel::Start);
      scene.View.GameStarted = true;
      StartTown();
    });
  }
  void StartTown() {
    scene.View.MapKey = "home";
    scene.PlaceHero({0, 0, 0});
    scene.View.Exits.Clear();
    // The way to war behind the start, and an exit to nowhere right beside the shop's door.
    scene.AddExit({0, 0, -10}, "war");
    scene.AddExit({10, 0, 3}, "home");
    scene.View.Buildings[static_cast<std::size_t>(Building::Well)] = Vector3(10, 0, 0);
    scene.AddTree({-6, 0, 4});
  }
  void Play(int frames, const std::function<bool()>& done) {
    scene.RunUntil(frames, [this] { bot.Step(scene.View); }, done);
  }

  BotScene scene;
  app::AutoplayBot bot{scene.Hand};
};

TEST_F(SmallGame, LogsInRunsItsErrandsAndLeavesByTheWarExitOnly) {
  Play(20000, [this] { return !scene.ExitsTaken.empty(); });
  ASSERT_EQ(scene.ExitsTaken.size(), 1u) << "the bot never left town; last state " << app::AutoplayBot::NameOf(bot.Current());
  EXPECT_EQ(scene.ExitsTaken.front(), "war");
  EXPECT_FALSE(bot.ContinuedSavedGame());
}

TEST_F(SmallGame, AMapChangeUnderAnyStateMeansWaitingForTheMap) {
  Play(20000, [this] { return bot.Current() == State::InTown; });
  ASSERT_EQ(bot.Current(), State::InTown);
  scene.View.ChangingMap = true;  // the hero fell mid-errand
  bot.Step(scene.View);
  EXPECT_EQ(bot.Current(), State::WaitingForMap);
  // He wakes at home: the errands start again.
  scene.View.ChangingMap = false;
  bot.Step(scene.View);
  EXPECT_EQ(bot.Current(), State::InTown);
}

TEST_F(SmallGame, OnABattleMapItFightsSavesAndGoesHomeWhenThePartyIsWeak) {
  Play(20000, [this] { return !scene.ExitsTaken.empty(); });
  ASSERT_EQ(scene.ExitsTaken, (std::vector<std::string>{"war"}));
  // The battle map: one enemy, the way home beside the start, the gate on far away.
  scene.View.MapKey = "war_001";
  scene.View.Exits.Clear();
  scene.AddExit({-4, 0, -4}, "home");
  scene.AddExit({0, 0, 30}, "war");
  scene.PlaceHero({0, 0, 0}, 0.4f);
  *scene.View.Enemies.Add() = Vector3(0, 0, 3);
  scene.View.ChangingMap = false;
  Play(600, [this] { return bot.Current() == State::Fighting && scene.Taps.size() > 3; });
  ASSERT_EQ(bot.Current(), State::Fighting);
  scene.View.Enemies.Clear();
  scene.View.MapCleared = true;
  bool saved = false;
  Play(3000, [&] {
    saved = saved || bot.Current() == State::Saving;
    return scene.ExitsTaken.size() > 1;
  });
  EXPECT_TRUE(saved);
  ASSERT_EQ(scene.ExitsTaken.size(), 2u);
  EXPECT_EQ(scene.ExitsTaken.back(), "home") << "a hero at 40% goes home to rest";
}

TEST_F(SmallGame, WithoutShoppingItNeverOpensTheShopNorHeals) {
  bot.SetShopping(false);
  scene.View.Money = 1000;
  scene.View.HealingProps = 3;
  int shopOpened = 0;
  int listOpened = 0;
  scene.AddDoor(Building::Shop, Panel::Shop, {0, 0, 8}, [&](app::Sight&) { ++shopOpened; });
  scene.View.AllyListButton = Vector2(1200, 40);
  scene.AddButton(Vector2(1200, 40), [&] { ++listOpened; });
  // Each visit home draws its errands anew: several visits, so a shop errand would have come.
  for (int visit = 0; visit < 6; ++visit) {
    scene.ExitsTaken.clear();
    Play(20000, [this] { return !scene.ExitsTaken.empty(); });
    scene.View.Hero->Health = 0.3f;
    scene.View.ChangingMap = true;
    bot.Step(scene.View);
    scene.View.ChangingMap = false;
    StartTown();
    scene.View.Hero->Health = 0.3f;
  }
  EXPECT_EQ(shopOpened, 0);
  EXPECT_EQ(listOpened, 0) << "a wounded hero with props in the bag, but this run does not heal from them";
}

struct TownBag {
  const char* Name;
  int Bought;  // bread and potions
  int Cups;
  bool Shops;
  int Money = 1000;
};

void PrintTo(const TownBag& c, std::ostream* out) { *out << c.Name; }

class VisitsHome : public SmallGame, public testing::WithParamInterface<TownBag> {};

TEST_P(VisitsHome, GoToTheShopOnlyWhenTheBagNeedsIt) {
  const TownBag& bag = GetParam();
  scene.View.Money = bag.Money;
  int shopOpened = 0;
  // Off every other way in town, so only a walk meant for the shop opens it.
  scene.AddDoor(Building::Shop, Panel::Shop, {-8, 0, -8}, [&](app::Sight&) { ++shopOpened; });
  // Several visits home: each draws its errands anew, so a shop errand comes if it may.
  for (int visit = 0; visit < 6; ++visit) {
    // Fruit picked and water drawn on earlier visits stay in the bag beside the bought heals.
    scene.View.HealingProps = bag.Bought + scene.View.Fruit + scene.View.Water;
    scene.View.Cups = bag.Cups;
    scene.ExitsTaken.clear();
    Play(20000, [this] { return !scene.ExitsTaken.empty(); });
    scene.View.ChangingMap = true;
    bot.Step(scene.View);
    scene.View.ChangingMap = false;
    StartTown();
  }
  EXPECT_EQ(shopOpened > 0, bag.Shops) << "shop opened " << shopOpened << " times";
}

INSTANTIATE_TEST_SUITE_P(Bags, VisitsHome,
                         testing::Values(TownBag{"NoBoughtHealingShops", 0, 1, true},
                                         TownBag{"AFewHealsShort", app::ShopErrand::EnoughHealing - 1, 1, true},
                                         TownBag{"EnoughHealingAndACupPassesTheShopBy", app::ShopErrand::EnoughHealing, 1, false},
                                         TownBag{"EnoughHealingButNoCupShops", app::ShopErrand::EnoughHealing, 0, true},
                                         // The first coins go to the forge and the hire office.
                                         TownBag{"APoorPurseShopsNot", 0, 0, false, app::ShopErrand::FirstCoinsElsewhere - 1}),
                         [](const testing::TestParamInfo<TownBag>& c) { return std::string(c.param.Name); });

struct FightBag {
  const char* Name;
  int Fruit;
  int Water;
  int Bought;  // bread and potions
  bool Heals;
};

void PrintTo(const FightBag& c, std::ostream* out) { *out << c.Name; }

class BadlyHurtInAFight : public SmallGame, public testing::WithParamInterface<FightBag> {};

TEST_P(BadlyHurtInAFight, OpensTheAllyListOnlyForBoughtHealing) {
  const FightBag& bag = GetParam();
  Play(20000, [this] { return !scene.ExitsTaken.empty(); });
  ASSERT_EQ(scene.ExitsTaken, (std::vector<std::string>{"war"}));
  scene.View.MapKey = "war_001";
  scene.View.Exits.Clear();
  scene.AddExit({0, 0, 30}, "war");
  scene.PlaceHero({0, 0, 0}, 0.2f);
  *scene.View.Enemies.Add() = Vector3(0, 0, 1);
  scene.View.Fruit = bag.Fruit;
  scene.View.Water = bag.Water;
  scene.View.HealingProps = bag.Fruit + bag.Water + bag.Bought;
  int listOpened = 0;
  scene.View.AllyListButton = Vector2(1200, 40);
  scene.AddButton(Vector2(1200, 40), [&] { ++listOpened; });
  scene.View.ChangingMap = false;
  Play(300, [] { return false; });
  EXPECT_EQ(listOpened > 0, bag.Heals) << "last state " << app::AutoplayBot::NameOf(bot.Current());
}

INSTANTIATE_TEST_SUITE_P(Bags, BadlyHurtInAFight,
                         testing::Values(FightBag{"OnlyFruitAndWaterFightOn", 20, 2, 0, false}, FightBag{"ABreadIsEaten", 20, 2, 1, true},
                                         FightBag{"AnEmptyBagFightsOn", 0, 0, 0, false}),
                         [](const testing::TestParamInfo<FightBag>& c) { return std::string(c.param.Name); });

}  // namespace
}  // namespace bot_test
