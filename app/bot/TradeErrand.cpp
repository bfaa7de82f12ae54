#include "app/bot/TradeErrand.h"

#include "app/bot/BotRules.h"
#include "engine/base/Random.h"

namespace app {

void TradeErrand::Begin() {
  Errand::Begin();
  _atPanel = false;
  _panelFrames = 0;
  _tradesWanted = 0;
  _trades = 0;
  _lastTradeFrames = 0;
}

Errand::Progress TradeErrand::Step(const Sight& sight, BotHand& hand, Travel& travel) {
  ++_frames;
  if (_atPanel) return TradeAtPanel(sight, hand);
  const auto door = sight.BuildingSpot(_building);
  if (!door) return Progress::NotThere;
  return WalkToDoor(sight, hand, travel, *door);
}

Errand::Progress TradeErrand::WalkToDoor(const Sight& sight, BotHand& hand, Travel& travel, engine::Vector3 door) {
  const auto open = rules::OpenTradePanel(sight);
  if (open == _panel) {
    _atPanel = true;
    _tradesWanted = engine::Random::Range(1, 4);
    Opened();
    hand.LetGo();
    return Progress::Going;
  }
  // Walked into another building's door on the way: close its panel, as a player would.
  if (open) {
    rules::Close(sight, hand, *open, _frames);
    return Progress::Going;
  }
  // A door that never opens its panel (something in the way for good): on to the next errand.
  if (_frames > rules::GiveUpFrames * 2) return Progress::Done;
  travel.WalkTo(sight, hand, door, 0.1f);
  return Progress::Going;
}

Errand::Progress TradeErrand::TradeAtPanel(const Sight& sight, BotHand& hand) {
  ++_panelFrames;
  // Closed under the bot (the hero fell, a map change): nothing more to trade here.
  if (!sight.PanelUp(_panel) || _panelFrames > rules::GiveUpFrames) return Progress::Done;
  if (!rules::TapTime(_panelFrames)) return Progress::Going;
  if (_trades >= _tradesWanted) {
    // Done here: close the panel; the errand is over once it has gone.
    rules::Close(sight, hand, _panel, _panelFrames);
    return Progress::Going;
  }
  if (Trade(sight, hand)) {
    ++_trades;
    _lastTradeFrames = _panelFrames;
  } else if (_panelFrames - _lastTradeFrames > NothingToTradeFrames) {
    // Rows fill a frame or two after the panel opens; nothing to tap for longer (no money,
    // nobody to hire) ends the trading.
    _tradesWanted = _trades;
  }
  return Progress::Going;
}

}  // namespace app
