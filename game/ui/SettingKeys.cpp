/*
 * Puts actions and keys into words for the key page and finds the key press a rebind may take,
 * keeping no state: the caller passes in the frame and the bindings.
 */
#include "game/ui/SettingKeys.h"

#include <fmt/format.h>

#include <array>

namespace game {
namespace {

using engine::input::Key;

// Indexed by the numeric value of KeyAction, so the order must follow that enum; one label too few
// would still compile and leave the last action blank.
constexpr std::array<std::string_view, KeyActionCount> Labels{"向上移动", "向左移动", "向下移动", "向右移动", "攻击一",
                                                              "攻击二",   "攻击三",   "防御",     "保存游戏"};

}  // namespace

std::string_view SettingKeys::Label(KeyAction action) {
  const auto index = static_cast<std::size_t>(action);
  return index < Labels.size() ? Labels[index] : std::string_view("?");
}

std::string SettingKeys::KeyLabel(Key key) {
  switch (key) {
    case Key::Space: return "空格";
    case Key::Return: return "回车";
    case Key::Tab: return "Tab";
    case Key::Backspace: return "退格";
    case Key::Left: return "方向左";
    case Key::Right: return "方向右";
    case Key::Up: return "方向上";
    case Key::Down: return "方向下";
    default: return std::string(engine::input::KeyName(key));
  }
}

bool SettingKeys::Bindable(Key key) {
  if (key == Key::Escape || key == Key::Count) return false;
  // Relies on F1 to F12 standing together in the enum.
  return key < Key::F1 || key > Key::F12;
}

std::optional<Key> SettingKeys::PressedKey(const engine::input::InputFrame& frame) {
  // Of two keys pressed in one frame the lower enum value wins.
  for (std::size_t i = 0; i < engine::input::KeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    if (frame.Pressed(key) && Bindable(key)) return key;
  }
  return std::nullopt;
}

std::string SettingKeys::RebindTip(const KeyBindings::Rebinding& rebinding, const KeyBindings& after) {
  const std::string key = KeyLabel(rebinding.Key);
  if (!rebinding.Displaced) return fmt::format("{} 改为 {}", Label(rebinding.Action), key);
  const KeyAction other = *rebinding.Displaced;
  // `after` must already hold the rebind, or this names the displaced action's old key.
  return fmt::format("{} 已用于 {}，{} 改为 {}", key, Label(other), Label(other), KeyLabel(after.KeyOf(other)));
}

}  // namespace game
