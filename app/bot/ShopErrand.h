#pragma once
// The shop errand: an empty cup when the bag holds neither a cup nor water (the well fills it),
// else the strongest healing prop (a row whose description says 恢复) that costs at most a third
// of the money, else the cheapest healing prop the money pays, so money is left for the hire
// office and the forge. A bag that holds a few bought heals already (bread and potions) and a
// cup needs no shop: the walk there is time a player would not spend; nor does a purse of the
// first few hundred coins, which go to the forge and the hire office. Reads the rows'
// description and price labels as they stand.

#include <optional>

#include "app/bot/TradeErrand.h"

namespace app {

class ShopErrand final : public TradeErrand {
 public:
  ShopErrand() : TradeErrand(Building::Shop, Panel::Shop) {}
  // With this many bought heals in the bag (and a cup) the shop is left out of a visit home.
  static constexpr int EnoughHealing = 3;
  // Below this much money the coins go to the forge and the hire office: an early death costs
  // only a map or two of replay.
  static constexpr int FirstCoinsElsewhere = 300;

  std::string_view Name() const override { return "shop"; }
  // Whether this visit home needs the shop: fewer bought heals than enough, or no cup.
  static bool Needed(const Sight& sight);

  // The row the rule above picks, or none when the money pays for nothing that helps.
  static std::optional<engine::Vector2> PickRow(const Sight& sight);

 private:
  bool Trade(const Sight& sight, BotHand& hand) override;
};

}  // namespace app
