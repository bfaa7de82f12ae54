/*
 * Reads the shop rows' text labels and settles on one row per trade. PickRow gathers the
 * candidates in a single pass, and Trade taps the winner or returns false when there is none.
 */
#include "app/bot/ShopErrand.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

// The whole label must be a number: an empty, negative or partly numeric price gives none, and
// PickRow skips the row.
std::optional<int> PriceOf(const ShopRow& row) {
  int price = 0;
  const char* end = row.Price.data() + row.Price.size();
  const auto [stop, error] = std::from_chars(row.Price.data(), end, price);
  if (error != std::errc() || stop != end || price < 0) return std::nullopt;
  return price;
}

bool Says(const ShopRow& row, std::string_view wording) { return row.Description.find(wording) != std::string::npos; }

bool WantsCup(const Sight& sight) { return sight.Cups == 0 && sight.Water == 0; }

}  // namespace

std::optional<engine::Vector2> ShopErrand::PickRow(const Sight& sight) {
  const bool wantsCup = WantsCup(sight);
  std::optional<engine::Vector2> cup, best, cheapest;
  int bestPrice = -1;
  int cheapestPrice = std::numeric_limits<int>::max();
  for (const ShopRow& row : sight.ShopRows) {
    const std::optional<int> price = PriceOf(row);
    if (!price || *price > sight.Money) continue;
    if (Says(row, "水井")) cup = row.At;
    if (!Says(row, "恢复")) continue;
    // Price stands in for strength: with 90 coins a heal at 30 qualifies and one at 31 does not.
    // On equal prices the first row stays.
    if (*price * 3 <= sight.Money && *price > bestPrice) {
      bestPrice = *price;
      best = row.At;
    }
    if (*price < cheapestPrice) {
      cheapestPrice = *price;
      cheapest = row.At;
    }
  }
  // A wanted cup that is unlisted or too dear falls through to the heals.
  if (wantsCup && cup) return cup;
  return best ? best : cheapest;
}

bool ShopErrand::Needed(const Sight& sight) {
  return sight.Money >= FirstCoinsElsewhere && (WantsCup(sight) || sight.BoughtHealing() < EnoughHealing);
}


bool ShopErrand::Trade(const Sight& sight, BotHand& hand) {
  const std::optional<engine::Vector2> row = PickRow(sight);
  if (!row) return false;
  hand.Tap(*row);
  return true;
}

}  // namespace app
