#pragma once
// The front through which pieces below the panels raise a player-facing tip (a refusal, a
// reward) without including the tips panel: GameTips_UI plugs itself in while enabled, as
// Logger_UI does for the screen log. With no tips area in the scene the tip goes to the log,
// so a refusal is never lost silently.

#include <string_view>

namespace game {

class Tips {
 public:
  static constexpr int NoProp = -1;
  using Sink = void (*)(int propID, std::string_view text, int disappearanceTime);

  Tips() = delete;

  static void Add(std::string_view text, int disappearanceTime) { Add(NoProp, text, disappearanceTime); }
  // A tip with the icon of prop `propID`.
  static void Add(int propID, std::string_view text, int disappearanceTime);

  static void Plug(Sink sink) { _sink = sink; }
  static void Unplug(Sink sink) {
    if (_sink == sink) _sink = nullptr;
  }
  static bool Plugged() { return _sink != nullptr; }
  // Unplugs whatever sink is plugged, so one test's tips area cannot outlive it.
  static void ResetForTests() { _sink = nullptr; }

 private:
  static inline Sink _sink = nullptr;
};

}  // namespace game
