#pragma once
// The forge errand: upgrades the sword or the shield, which one drawn (even odds, seeded) as
// the panel opens.

#include "app/bot/TradeErrand.h"

namespace app {

class ForgeErrand final : public TradeErrand {
 public:
  ForgeErrand() : TradeErrand(Building::Forge, Panel::Forge) {}
  std::string_view Name() const override { return "forge"; }
  bool UpgradesShield() const { return _shield; }

 private:
  void Opened() override;
  bool Trade(const Sight& sight, BotHand& hand) override;

  bool _shield = false;
};

}  // namespace app
