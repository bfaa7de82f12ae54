#pragma once
// The few rules every behaviour of the bot shares: how a player paces his taps, how long a
// screen may take to come, how hurt is hurt, and what a panel over the controls is.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/geometric.hpp>

#include "app/bot/BotHand.h"
#include "app/bot/Sight.h"

namespace app::rules {

// Taps on a panel are spaced like a player's, so each lands on the screen the last one made.
inline constexpr std::uint64_t TapSpacingFrames = 20;
// Nothing on screen for this long: the screen is not coming.
inline constexpr std::uint64_t GiveUpFrames = 600;
// A hero below this share of his hit points heals in a fight.
inline constexpr float HurtHealth = 0.35f;
// Below this one an ally is healed before the party leaves a map or the town.
inline constexpr float WoundedHealth = 0.7f;
// The hero is healed to near full before he leaves: he meets the next map's first blows whole.
inline constexpr float HeroTopUpHealth = 0.9f;
// A party this weak after a cleared map goes home to rest.
inline constexpr float WeakHealth = 0.5f;

inline float GroundDistance(engine::Vector3 from, engine::Vector3 to) {
  return glm::length(engine::Vector2(to.x - from.x, to.z - from.z));
}

// Whether a behaviour `frames` into its work may tap now.
inline bool TapTime(std::uint64_t frames) { return frames % TapSpacingFrames == 0; }

// The trade panel the hero stands at, if one is up.
inline std::optional<Panel> OpenTradePanel(const Sight& sight) {
  for (Panel panel : {Panel::Shop, Panel::Hire, Panel::Forge}) {
    if (sight.PanelUp(panel)) return panel;
  }
  return std::nullopt;
}

// A trade panel, the ally list or the bag: what hides the controls while the bot wants to walk.
inline std::optional<Panel> PanelInTheWay(const Sight& sight) {
  if (const auto trade = OpenTradePanel(sight)) return trade;
  for (Panel panel : {Panel::AllyList, Panel::Bag}) {
    if (sight.PanelUp(panel)) return panel;
  }
  return std::nullopt;
}

// Taps `panel`'s close button when it is tap time; true when the tap was made.
inline bool Close(const Sight& sight, BotHand& hand, Panel panel, std::uint64_t frames) {
  const auto button = sight.CloseOf(panel);
  if (!button || !TapTime(frames)) return false;
  hand.Tap(*button);
  return true;
}

// The weakest share of hit points in the party (the hero and his allies); 1 with nobody seen.
inline float WeakestInParty(const Sight& sight) {
  float weakest = sight.Hero ? sight.Hero->Health : 1.0f;
  for (const Fighter& ally : sight.Allies) weakest = ally.Health < weakest ? ally.Health : weakest;
  return weakest;
}

}  // namespace app::rules
