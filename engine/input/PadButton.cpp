/*
 * Translates pad buttons to recording names and back with a shared table and a linear search.
 */
#include "engine/input/PadButton.h"

#include <array>

namespace engine::input {
namespace {

// Entry n names the button with value n, so 8 is DpadUp; reordering one list without the other
// would swap names silently.
constexpr std::array<std::string_view, PadButtonCount> Names = {
    "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};

}  // namespace

std::string_view PadButtonName(PadButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < PadButtonCount ? Names[index] : std::string_view{};
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < PadButtonCount; ++i) {
    if (Names[i] == name) return static_cast<PadButton>(i);
  }
  return std::nullopt;
}

}  // namespace engine::input
