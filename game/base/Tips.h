#pragma once
// The front through which pieces below the panels raise a player-facing tip (a refusal, a
// reward) without including the tips panel: GameTips_UI plugs itself in while enabled, as
// Logger_UI does for the screen log. With no tips area in the scene the tip goes to the log,
// so a refusal is never lost silently.

#include <fmt/format.h>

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
  // A tip formatted into a buffer on the stack: a reward's tip in a fight allocates nothing.
  template <class... Args>
  static void AddFormatted(int propID, int disappearanceTime, fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer text;
    fmt::format_to(fmt::appender(text), format, std::forward<Args>(args)...);
    Add(propID, std::string_view(text.data(), text.size()), disappearanceTime);
  }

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
