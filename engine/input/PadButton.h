#pragma once
// The game pad's buttons the Input service tracks (SDL's game controller layout: A is the
// bottom face button, B the right one), with the names the input recording files use.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::input {

enum class PadButton : std::uint8_t {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

inline constexpr std::size_t PadButtonCount = static_cast<std::size_t>(PadButton::Count);

// "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", ...
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace engine::input
