#pragma once
// Builds the rows of the settings panel under its pages: a value row (name, -, value, +), a
// switch row (name and one button showing on or off) and a key row (action name and a button
// showing its key), each button a MyItemButton_UI, so taps and the pad's focus frame reach it
// as they reach the scene's buttons. The page's layout group places the rows. Used by
// Setting_UI when it starts; the rows are children of the page and die with the panel.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/input/MyItemButton_UI.h"

namespace game {

class SettingRows {
 public:
  struct Row {
    engine::ui::Text* Shown = nullptr;   // the value or key text
    MyItemButton_UI* Minus = nullptr;    // value rows only
    MyItemButton_UI* Button = nullptr;   // a value row's +, a switch row's switch, a key row's key
  };

  SettingRows() = delete;

  static Row Value(engine::GameObject& page, std::string_view name, std::string_view label);
  static Row Switch(engine::GameObject& page, std::string_view name, std::string_view label);
  static Row Key(engine::GameObject& page, std::string_view name, std::string_view label);
};

}  // namespace game
