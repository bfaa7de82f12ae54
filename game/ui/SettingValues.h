#pragma once
// The values the settings panel changes, as one table: each with its Chinese label, how the
// panel shows it and one step of its - / + buttons (a switch flips either way). Steps stay
// inside the ranges the settings file accepts, so whatever the panel leaves reads back equal.
// Used by Setting_UI; works on any GameSettings, so tests step a copy.

#include <array>
#include <string>
#include <string_view>

#include "game/input/GameSettings.h"

namespace game {

class SettingValues {
 public:
  enum class Value { SoundVolume, MusicVolume, UiScale, ControlSize, ControlOpacity, ShowFps, Fullscreen, Count };
  static constexpr std::size_t Count = static_cast<std::size_t>(Value::Count);

  // The UI scale steps from small to large; zero, "from the display", sits at the plain size.
  static constexpr std::array<float, 5> UiScaleSteps{0.75f, 0.9f, GameSettings::UiScaleFromDisplay, 1.1f, 1.25f};

  SettingValues() = delete;

  // "音效音量", "音乐音量", "界面缩放", "按键大小", "按键透明度", "显示帧率", "全屏".
  static std::string_view Label(Value value);
  // A switch (on or off) rather than a number.
  static bool IsSwitch(Value value);
  // "80%", "跟随屏幕", "开" / "关".
  static std::string Shown(Value value, const GameSettings& settings);
  // One step up (direction > 0) or down; a number stops at its end, a switch flips.
  // Returns whether anything changed.
  static bool Step(Value value, GameSettings& settings, int direction);
};

}  // namespace game
