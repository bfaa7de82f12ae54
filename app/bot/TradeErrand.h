#pragma once
// An errand at a building whose door opens a trade panel (the shop, the hire office, the
// forge): walks to the door, closes any other building's panel it walked into on the way, and
// once its own panel is up makes a seeded number of trades (one to three, a player's taps
// spaced out), then closes the panel. What one trade taps is the building's own choice.

#include "app/bot/Errand.h"

namespace app {

class TradeErrand : public Errand {
 public:
  // Frames with nothing to tap in the panel before the trading ends.
  static constexpr std::uint64_t NothingToTradeFrames = 80;

  TradeErrand(Building building, Panel panel) : _building(building), _panel(panel) {}

  void Begin() override;
  Progress Step(const Sight& sight, BotHand& hand, Travel& travel) override;
  // Trades made on this visit.
  int Trades() const { return _trades; }

 protected:
  // Called when the panel has opened, before the first trade.
  virtual void Opened() {}
  // Taps one trade; false when the panel shows nothing to tap (yet).
  virtual bool Trade(const Sight& sight, BotHand& hand) = 0;

 private:
  Progress WalkToDoor(const Sight& sight, BotHand& hand, Travel& travel, engine::Vector3 door);
  Progress TradeAtPanel(const Sight& sight, BotHand& hand);

  Building _building;
  Panel _panel;
  bool _atPanel = false;
  std::uint64_t _panelFrames = 0;
  int _tradesWanted = 0;
  int _trades = 0;
  std::uint64_t _lastTradeFrames = 0;
};

}  // namespace app
