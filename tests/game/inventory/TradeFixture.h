#pragma once
// The running game as the trade actions and the panels see it: the shipped tables, a saved game
// with a hero (Human, level 1, sword and shield 1) and a bag over its prop list, installed as the
// game front; every tip raised is collected in order.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "game/base/GameFront.h"
#include "game/base/Tips.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/inventory/MyBagManager.h"
#include "tests/support/QuietGameFront.h"

namespace trade_testing {

constexpr int Fruit = 1;   // heals 30
constexpr int Cup = 2;     // 10 money, sold in the shop
constexpr int Water = 3;   // heals 40 and gives the cup back
constexpr int Bread = 4;   // 15 money, heals 60
constexpr int Money = 5;

class FakeGameFront final : public testing_support::QuietGameFront {
 public:
  FakeGameFront() {
    Data.PlayerData = std::make_shared<game::RoleData>("Human", 1, game::RoleData::IdentityType::Player, 1, 1);
  }

  game::GameData* SavedGame() override { return HasGame ? &Data : nullptr; }
  game::MyBagManager* Bag() override { return HasGame ? &TheBag : nullptr; }

  game::GameData Data;
  game::MyBagManager TheBag{Data.PropNodeList};
  bool HasGame = true;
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
