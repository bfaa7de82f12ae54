#pragma once
// Healing from the ally list (同伴), as a player does: opens the list from its button on the
// control layer, picks a healing prop from the list's strip of bag props (never the empty cup,
// which heals nobody; the strongest in a fight, else the weakest that makes up the loss), taps the row of the one who needs it most (the hero when he is short of near full, in a
// fight when he is wounded, else the most hurt ally, read from the rows' hit point labels), up to a few times, and closes
// the list. With no prop in the strip, nobody hurt or no list coming, it closes what it opened
// and is done.

#include <cstdint>
#include <optional>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"

namespace app {

class Heal {
 public:
  enum class Progress { Going, Done };
  // Row taps per opening of the list; in a fight only the hero's.
  static constexpr int MostHeals = 2;

  // `heroOnly`: in a fight, only the hero's row is tapped.
  void Begin(bool heroOnly);
  Progress Step(const Sight& sight, BotHand& hand);
  // Row taps made since Begin.
  int Heals() const { return _heals; }

  // The ally list row to heal: the hero's (the first) when he is below rules::HeroTopUpHealth
  // (in a fight: below rules::WoundedHealth), else the most hurt
  // ally's; none when nobody shown is hurt or a label cannot be read.
  static std::optional<int> RowToHeal(const Sight& sight, bool heroOnly);
  // The strip's slot to heal with, of those holding a healing prop (a count above 0, not the
  // empty cup): the weakest that gives back `lost` hit points, else the strongest; with no
  // `lost` (in a fight), the strongest. Strong props are kept for when they are needed.
  static std::optional<engine::Vector2> HealingSlot(const Sight& sight, std::optional<int> lost);
  // The hit points a row's "45/130" label shows lost.
  static std::optional<int> LostOf(const AllyRow& row);

 private:
  enum class Stage { Opening, PickingProp, TappingRow, Closing };

  Progress Open(const Sight& sight, BotHand& hand);

  Stage _stage = Stage::Opening;
  std::uint64_t _frames = 0;
  bool _heroOnly = false;
  bool _opened = false;
  int _heals = 0;
};

}  // namespace app
