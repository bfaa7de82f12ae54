/*
 * Steps the hero towards the well each frame until he is within 0.3 of it, closing open trade
 * panels first.
 */
#include "app/bot/WellErrand.h"

#include "app/bot/BotRules.h"

namespace app {

Errand::Progress WellErrand::Step(const Sight& sight, BotHand& hand, Travel& travel) {
  ++_frames;
  const auto well = sight.BuildingSpot(Building::Well);
  if (!well) return Progress::NotThere;
  if (const auto open = rules::OpenTradePanel(sight)) {
    rules::Close(sight, hand, *open, _frames);
    return Progress::Going;
  }
  // Running out of frames also reports Done, so a blocked walk ends.
  if (travel.WalkTo(sight, hand, *well, 0.3f) || _frames > rules::GiveUpFrames * 2) return Progress::Done;
  return Progress::Going;
}

}  // namespace app
