#pragma once
// The hire office errand: hires the first ally the office lists (the list shows only those on
// offer; a full party or an empty purse shows none to tap, and the errand ends).

#include "app/bot/TradeErrand.h"

namespace app {

class HireErrand final : public TradeErrand {
 public:
  HireErrand() : TradeErrand(Building::Hire, Panel::Hire) {}
  std::string_view Name() const override { return "hire office"; }

 private:
  bool Trade(const Sight& sight, BotHand& hand) override {
    if (sight.HireRows.Empty()) return false;
    hand.Tap(sight.HireRows[0]);
    return true;
  }
};

}  // namespace app
