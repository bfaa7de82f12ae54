/*
 * Runs the trade actions (buying, hiring, upgrading, healing, filling water) against a fake saved
 * game with the shipped tables. The actions take no game as an argument; they reach the bag and
 * the hero through the economy front that the fixture's game member installs. Money is an ordinary
 * prop in that bag, so prices are checked with the same count as goods. Tips land in one shared
 * list in the order raised, which lets a test check both the wording and the order of the steps,
 * provided it clears the list after its own setup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/inventory/CommonFunction.h"
#include "tests/game/inventory/TradeFixture.h"

using game::CommonFunction;
using game::PropNode;
using testing::ElementsAre;
using namespace trade_testing;

namespace {

// The member order matters: tables is built before game and destroyed after it, so the tables are
// loaded for the whole life of the hero and the bag.
class CommonFunctionTest : public testing::Test {
 protected:
  void GiveMoney(int count) {
    // Adding zero would still put an entry with count 0 in the bag, so a test without money skips
    // the call.
    if (count > 0) game.TheBag.AddPropNode(Money, count);
    // Adding money raises a tip of its own; dropping it leaves only the tips of the action under
    // test.
    ShownTips().clear();
  }
  int Count(int propID) const { return game.TheBag.GetPropCount(propID); }
  game::RoleData& Hero() { return *game.Data.PlayerData; }

  TablesAndTips tables;
  FakeEconomy game;
};

}  // namespace

TEST_F(CommonFunctionTest, BuyingTakesThePriceMoneyFirstAndTooLittleMoneyDoesNothingSilently) {
  GiveMoney(25);
  CommonFunction::Purchase(Cup, 2);  // 2 × 10
  EXPECT_EQ(Count(Money), 5);
  EXPECT_EQ(Count(Cup), 2);
  // The money tip comes first, which shows that the price is taken before the cups are added.
  EXPECT_THAT(ShownTips(), ElementsAre("金币-20=5", "空杯+2=2"));
  ShownTips().clear();
  // One cup costs 10 and only 5 is left, so this purchase must leave the bag and the tips
  // untouched.
  CommonFunction::Purchase(Cup, 1);
  EXPECT_EQ(Count(Money), 5);
  EXPECT_EQ(Count(Cup), 2);
  EXPECT_TRUE(ShownTips().empty());
}

TEST_F(CommonFunctionTest, HiringWithExactlyThePriceAddsAnAllyOfTheHerosLevelAndWeapons) {
  Hero().Level = 3;
  Hero().SwordLevel = 4;
  Hero().ShieldLevel = 2;
  GiveMoney(80);
  CommonFunction::Hire(game::MyCommonData::HireData_List().at(0));  // Militia, 80
  EXPECT_EQ(Count(Money), 0);
  ASSERT_EQ(game.Data.AllyRoleDataList.size(), 1u);
  const game::RoleData& ally = *game.Data.AllyRoleDataList[0];
  EXPECT_EQ(ally.RoleType, "Militia");
  EXPECT_EQ(ally.TheIdentityType, game::RoleData::IdentityType::Ally);
  EXPECT_EQ(ally.Level, 3);
  EXPECT_EQ(ally.SwordLevel, 4);
  EXPECT_EQ(ally.ShieldLevel, 2);
  // The ally's level comes from the hero, but its health does not: it starts at its own maximum.
  EXPECT_EQ(ally.HP, ally.MaxHP());
}

TEST_F(CommonFunctionTest, HiringWithoutEnoughMoneyTellsWhyAndChangesNothing) {
  GiveMoney(79);
  CommonFunction::Hire(game::MyCommonData::HireData_List().at(0));
  EXPECT_EQ(Count(Money), 79);
  EXPECT_TRUE(game.Data.AllyRoleDataList.empty());
  EXPECT_THAT(ShownTips(), ElementsAre(CommonFunction::HireMoneyShortTip));
}

TEST_F(CommonFunctionTest, AHireOfferWithoutARoleRowThrowsWithTheMoneyKept) {
  // 500 is well above the price, so a shortage of money cannot be what stops this hire. The role
  // lookup has to throw before the money is taken.
  GiveMoney(500);
  const auto& offer = game::MyCommonData::HireData_List().at(0);
  // A copy, so the shared offer table keeps its real role for other tests.
  auto broken = offer;
  broken.RoleType = "Nobody";
  EXPECT_THROW(CommonFunction::Hire(broken), std::out_of_range);
  EXPECT_EQ(Count(Money), 500);
  EXPECT_TRUE(game.Data.AllyRoleDataList.empty());
}

// Each weapon: its level at the start, the money, and what must follow.
struct UpgradeCase {
  // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  bool sword;
  int level;
  int money;
  int levelAfter;
  int moneyAfter;
  // The refusals expected, in order; tips about money taken are filtered out before the
  // comparison.
  std::vector<std::string> tips;
};

class CommonFunctionUpgradeTest : public CommonFunctionTest, public testing::WithParamInterface<UpgradeCase> {};

TEST_P(CommonFunctionUpgradeTest, AnUpgradeTakesTheCurrentRowsCostOrRefusesWithItsTip) {
  const UpgradeCase& c = GetParam();
  // A reference into the hero's data, so the check after the upgrade reads the new level and not a
  // copy of the old one.
  int& level = c.sword ? Hero().SwordLevel : Hero().ShieldLevel;
  level = c.level;
  GiveMoney(c.money);
  if (c.sword) {
    CommonFunction::UpgradeSword();
  } else {
    CommonFunction::UpgradeShield();
  }
  EXPECT_EQ(level, c.levelAfter);
  EXPECT_EQ(Count(Money), c.moneyAfter);
  std::vector<std::string> refusals;
  for (const std::string& tip : ShownTips()) {
    // A paid upgrade reports the money taken with the word 金币. The refusals for lack of money say
    // 金钱 instead, so they pass this filter.
    if (tip.find("金币") == std::string::npos) refusals.push_back(tip);
  }
  EXPECT_EQ(refusals, c.tips);
}

// The costs are tested at their edge: at level 1 the sword takes 50 and is refused at 49. At level
// 10 the top-level tip appears even with no money, so that check comes before the one for the
// price.
INSTANTIATE_TEST_SUITE_P(
    Weapons, CommonFunctionUpgradeTest,
    testing::Values(UpgradeCase{"SwordWithExactCost", true, 1, 50, 2, 0, {}},
                    UpgradeCase{"SwordShortOfMoney", true, 1, 49, 1, 49, {"当前金钱数量不足以升级宝剑"}},
                    UpgradeCase{"SwordAtTopEvenWithoutMoney", true, 10, 0, 10, 0, {"宝剑已是最高等级"}},
                    UpgradeCase{"SwordAtTopWithMoney", true, 10, 5000, 10, 5000, {"宝剑已是最高等级"}},
                    UpgradeCase{"ShieldWithExactCost", false, 1, 40, 2, 0, {}},
                    UpgradeCase{"ShieldShortOfMoney", false, 2, 69, 2, 69, {"当前金钱数量不足以升级盾牌"}},
                    UpgradeCase{"ShieldAtTop", false, 10, 0, 10, 0, {"盾牌已是最高等级"}}),
    [](const testing::TestParamInfo<UpgradeCase>& param) { return std::string(param.param.name); });

TEST_F(CommonFunctionTest, HealingIsCappedAtTheMaximumAndAFullFighterKeepsTheProp) {
  game.TheBag.AddPropNode(Fruit, 2);
  // Ten short of full while the fruit heals 30, so an uncapped heal would overshoot by 20.
  Hero().HP = Hero().MaxHP() - 10;
  CommonFunction::RecoverHPByProp(Fruit, Hero());
  EXPECT_EQ(Hero().HP, Hero().MaxHP());
  EXPECT_EQ(Count(Fruit), 1);
  ShownTips().clear();
  // The hero is full now, so the second fruit must stay in the bag and only the tip appears.
  CommonFunction::RecoverHPByProp(Fruit, Hero());
  EXPECT_EQ(Count(Fruit), 1);
  EXPECT_THAT(ShownTips(), ElementsAre(CommonFunction::FullHPTip));
}

TEST_F(CommonFunctionTest, DrinkingWaterHealsAndGivesTheCupBack) {
  game.TheBag.AddPropNode(Water, 1);
  Hero().HP = 50;
  CommonFunction::RecoverHPByProp(Water, Hero());
  // 50 plus the water's 40.
  EXPECT_EQ(Hero().HP, 90);
  EXPECT_THAT(game.Data.PropNodeList, ElementsAre(PropNode{Cup, 1}));
}

// A heal that must not happen: nothing changes and nothing is said.
TEST_F(CommonFunctionTest, HealingWithAPropNotHeldOrThatDoesNotHealDoesNothingSilently) {
  game.TheBag.AddPropNode(Cup, 1);
  ShownTips().clear();
  Hero().HP = 10;
  // Fruit heals but is not in the bag; the cup is in the bag but does not heal. With HP at 10,
  // full health cannot be the reason for doing nothing.
  for (int prop : {Fruit, Cup}) CommonFunction::RecoverHPByProp(prop, Hero());
  EXPECT_EQ(Hero().HP, 10);
  EXPECT_EQ(Count(Cup), 1);
  EXPECT_TRUE(ShownTips().empty());
}

TEST_F(CommonFunctionTest, FillingWaterFillsEveryCupAtOnceAndWithoutCupsDoesNothing) {
  EXPECT_FALSE(CommonFunction::FillWater());
  // The refused fill must not leave an entry with count 0 behind either.
  EXPECT_TRUE(game.Data.PropNodeList.empty());
  game.TheBag.AddPropNode(Cup, 3);
  EXPECT_TRUE(CommonFunction::FillWater());
  EXPECT_EQ(Count(Cup), 0);
  EXPECT_EQ(Count(Water), 3);
}

TEST_F(CommonFunctionTest, WithNoGameLoadedEveryActionDoesNothing) {
  GiveMoney(1000);
  // From here the front returns null for both the saved game and the bag, so each action has to
  // check for that before using them. The 1000 money would cover all of these purchases, so the
  // price cannot be what stops them.
  game.HasGame = false;
  CommonFunction::Purchase(Cup, 1);
  CommonFunction::Hire(game::MyCommonData::HireData_List().at(0));
  CommonFunction::UpgradeSword();
  EXPECT_FALSE(CommonFunction::FillWater());
  game.HasGame = true;
  EXPECT_EQ(Count(Money), 1000);
  EXPECT_EQ(Hero().SwordLevel, 1);
  EXPECT_TRUE(game.Data.AllyRoleDataList.empty());
  EXPECT_TRUE(ShownTips().empty());
}
