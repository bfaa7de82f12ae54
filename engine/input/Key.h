#pragma once
// The keys the Input service tracks, by position on the keyboard (a French AZERTY keyboard's
// "Z" key reports W), with the names the input recording files use.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::input {

enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Return, Escape, Tab, Backspace,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

inline constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

// "A".."Z", "0".."9", "Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right", "Up",
// "Down", "LeftShift", ..., "F1".."F12".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine::input
