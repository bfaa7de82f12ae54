#pragma once
// The key page of the settings panel in words and keys: each action's Chinese name, how a key
// is written, which keys a player may bind (not Escape, which cancels the wait, nor the
// function keys the desktop keeps for itself) and the tip a rebind leaves. Used by Setting_UI.

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputFrame.h"
#include "game/input/KeyBindings.h"

namespace game {

class SettingKeys {
 public:
  SettingKeys() = delete;

  // "向上移动", ..., "攻击一", "攻击二", "攻击三", "防御", "保存游戏".
  static std::string_view Label(KeyAction action);
  // The key as its cap reads: "W", "空格", "回车", "方向左".
  static std::string KeyLabel(engine::input::Key key);
  static bool Bindable(engine::input::Key key);
  // The first bindable key that went down in `frame`, if any.
  static std::optional<engine::input::Key> PressedKey(const engine::input::InputFrame& frame);
  // "攻击一 改为 U" or, when the key moved from another action,
  // "U 已用于 防御，防御 改为 J".
  static std::string RebindTip(const KeyBindings::Rebinding& rebinding, const KeyBindings& after);
};

}  // namespace game
