/*
 * Heals through the ally list with alternating taps: a prop slot, then the row of the one to heal.
 * Step opens the list, lets the stages act only at tap time, and returns Done once the list has
 * been seen and is gone again. The choices are read afresh from the row labels and prop slots at
 * each tap, so nothing about the party is kept between frames.
 */
#include "app/bot/Heal.h"

#include <charconv>

#include "app/bot/BotRules.h"

namespace app {
namespace {

// The hit points and the most a "45/130" label shows.
struct HitPoints {
  int Value = 0;
  int Most = 0;
};

std::optional<HitPoints> ReadHitPoints(std::string_view label) {
  const std::size_t slash = label.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  HitPoints read;
  const char* first = label.data();
  // Both sides of the slash must start with a number: "45/130" gives 45 and 130, while "45/" gives
  // nothing.
  if (std::from_chars(first, first + slash, read.Value).ec != std::errc() ||
      std::from_chars(first + slash + 1, first + label.size(), read.Most).ec != std::errc()) {
    return std::nullopt;
  }
  return read;
}

// The share of hit points a "45/130" label shows.
std::optional<float> ShareOf(std::string_view label) {
  const std::optional<HitPoints> read = ReadHitPoints(label);
  // A zero maximum has no share, and would be a division by zero.
  if (!read || read->Most <= 0) return std::nullopt;
  return static_cast<float>(read->Value) / static_cast<float>(read->Most);
}

bool IsCount(std::string_view text) {
  return !text.empty() && text != "0" && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

void Heal::Begin(bool heroOnly) {
  _stage = Stage::Opening;
  _frames = 0;
  _heroOnly = heroOnly;
  _opened = false;
  _heals = 0;
}

std::optional<int> Heal::RowToHeal(const Sight& sight, bool heroOnly) {
  if (sight.AllyRows.Empty()) return std::nullopt;
  const std::optional<float> hero = ShareOf(sight.AllyRows[0].HitPoints);
  // A hero at 0.8 is healed outside a fight (below 0.9) but not in one (0.7).
  if (hero && *hero < (heroOnly ? rules::WoundedHealth : rules::HeroTopUpHealth)) return 0;
  if (heroOnly) return std::nullopt;
  std::optional<int> weakest;
  // Starting at 1 leaves out allies at full health.
  float lowest = 1.0f;
  for (int row = 1; row < sight.AllyRows.Size(); ++row) {
    const std::optional<float> share = ShareOf(sight.AllyRows[row].HitPoints);
    // A fallen ally (0 hit points) is not healed back by a prop.
    if (share && *share > 0.0f && *share < lowest) {
      lowest = *share;
      weakest = row;
    }
  }
  return weakest;
}

std::optional<int> Heal::LostOf(const AllyRow& row) {
  const std::optional<HitPoints> read = ReadHitPoints(row.HitPoints);
  if (!read) return std::nullopt;
  // "45/130" has lost 85; a value above the maximum counts as no loss.
  return read->Most > read->Value ? read->Most - read->Value : 0;
}

std::optional<engine::Vector2> Heal::HealingSlot(const Sight& sight, std::optional<int> lost) {
  const PropSlot* strongest = nullptr;
  const PropSlot* enough = nullptr;
  for (const PropSlot& slot : sight.PropSlots) {
    if (slot.EmptyCup || !IsCount(slot.Count)) continue;
    if (strongest == nullptr || slot.Heals > strongest->Heals) strongest = &slot;
    // For a loss of 85 and props healing 50, 100 and 200, this keeps the 100. For a loss of 250
    // none is enough, and the strongest, 200, is used.
    if (lost && slot.Heals >= *lost && (enough == nullptr || slot.Heals < enough->Heals)) enough = &slot;
  }
  const PropSlot* pick = enough != nullptr ? enough : strongest;
  if (pick == nullptr) return std::nullopt;
  return pick->At;
}

Heal::Progress Heal::Open(const Sight& sight, BotHand& hand) {
  // Opened and closed again (healed, or closed under the bot): done.
  if (_opened) return Progress::Done;
  if (sight.AllyListButton && rules::TapTime(_frames)) hand.Tap(*sight.AllyListButton);
  return Progress::Going;
}

Heal::Progress Heal::Step(const Sight& sight, BotHand& hand) {
  ++_frames;
  const bool shown = sight.PanelUp(Panel::AllyList);
  // Past the time limit, an open list is only closed; one that never came ends the errand.
  if (_frames > rules::GiveUpFrames) {
    if (!shown) return Progress::Done;
    rules::Close(sight, hand, Panel::AllyList, _frames);
    return Progress::Going;
  }
  if (!shown) return Open(sight, hand);
  _opened = true;
  // One tap per spacing gives the list time to show the last tap's result before the next choice.
  if (!rules::TapTime(_frames)) return Progress::Going;
  switch (_stage) {
    case Stage::Opening:
    case Stage::PickingProp: {
      const std::optional<int> row = RowToHeal(sight, _heroOnly);
      // In a fight no loss is passed on, which makes HealingSlot take the strongest prop.
      const std::optional<int> lost = row && !_heroOnly ? LostOf(sight.AllyRows[*row]) : std::nullopt;
      const std::optional<engine::Vector2> slot = HealingSlot(sight, lost);
      if (!slot || !row || _heals >= MostHeals) {
        _stage = Stage::Closing;
        rules::Close(sight, hand, Panel::AllyList, _frames);
        return Progress::Going;
      }
      hand.Tap(*slot);
      _stage = Stage::TappingRow;
      return Progress::Going;
    }
    case Stage::TappingRow: {
      // The labels may have changed since the prop was picked: choose again.
      const std::optional<int> row = RowToHeal(sight, _heroOnly);
      if (row) {
        hand.Tap(sight.AllyRows[*row].At);
        ++_heals;
      }
      // Back to picking even when no row needed healing; that stage then finds none and closes the
      // list.
      _stage = Stage::PickingProp;
      return Progress::Going;
    }
    // Close is repeated until the panel is gone; Open then sees that it had been opened and
    // reports Done.
    case Stage::Closing: rules::Close(sight, hand, Panel::AllyList, _frames); return Progress::Going;
  }
  return Progress::Going;
}

}  // namespace app
