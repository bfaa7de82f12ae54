#pragma once
// The running game as the trade actions and the panels see it: the shipped tables, a saved game
// with a hero (Human, level 1, sword and shield 1) and a bag over its prop list, installed as the
// economy front (and, for the panels that show the game, as the game view); every tip raised is
// collected in order.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "game/base/EconomyFront.h"
#include "game/base/GameView.h"
#include "game/base/Tips.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/MyBagManager.h"
#include "tests/support/InstalledFronts.h"

namespace trade_testing {

constexpr int Fruit = 1;   // heals 30
constexpr int Cup = 2;     // 10 money, sold in the shop
constexpr int Water = 3;   // heals 40 and gives the cup back
constexpr int Bread = 4;   // 15 money, heals 60
constexpr int Money = 5;

// The saved game and its bag; HasGame false stands for no game loaded.
struct FakeSavedGame {
  FakeSavedGame() { Data.PlayerData = std::make_shared<game::RoleData>("Human", 1, game::RoleData::IdentityType::Player, 1, 1); }

  game::GameData Data;
  game::MyBagManager TheBag{Data.PropNodeList};
  bool HasGame = true;
};

// What the trade actions change: the economy front over the fake saved game.
template <class... OtherFronts>
class FakeEconomyOf : public FakeSavedGame, public testing_support::InstalledFronts<game::EconomyFront, OtherFronts...> {
 public:
  game::GameData* SavedGame() override { return HasGame ? &Data : nullptr; }
  game::MyBagManager* Bag() override { return HasGame ? &TheBag : nullptr; }
  int PropCount(int propID) const override { return HasGame ? TheBag.GetPropCount(propID) : 0; }
  void AddProp(int propID, int count) override {
    if (HasGame) TheBag.AddPropNode(propID, count);
  }
};

using FakeEconomy = FakeEconomyOf<>;

// What the town's panels read besides: the game view of the same saved game, with no fighters.
class FakeTownGame final : public FakeEconomyOf<game::GameView> {
 public:
  using FakeEconomyOf::SavedGame;
  const game::GameData* SavedGame() const override { return HasGame ? &Data : nullptr; }
  const game::RoleTable& Roles() const override { return NoFighters; }
  bool IsHero(const engine::GameObject& /*object*/) const override { return false; }
  bool ChangingMap() const override { return false; }

  game::RoleTable NoFighters{"AllRole_Dic"};
};

inline std::vector<std::string>& ShownTips() {
  static std::vector<std::string> tips;
  return tips;
}

inline void CollectTip(int /*propID*/, std::string_view text, int /*seconds*/) { ShownTips().emplace_back(text); }

// Loads the shipped tables from the source tree and collects tips; undoes both when it goes.
class TablesAndTips {
 public:
  TablesAndTips() {
    engine::resources::ContentRoot::SetRoot(std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content");
    game::MyCommonData::Clear();
    game::MyCommonData::Init();
    ShownTips().clear();
    game::Tips::Plug(&CollectTip);
  }
  ~TablesAndTips() {
    game::Tips::Unplug(&CollectTip);
    game::MyCommonData::Clear();
  }
  TablesAndTips(const TablesAndTips&) = delete;
  TablesAndTips& operator=(const TablesAndTips&) = delete;
};

}  // namespace trade_testing
