#pragma once
// The player's settings, kept in settings.json in the data folder: volumes, UI scale,
// on-screen control size and opacity, the FPS overlay, full screen and the key bindings.
// Loaded once at start-up by the run's set-up; the settings panel changes Active and calls
// Changed, and the listener (the run's desktop controls) applies the change and saves the file.
// Lives beside the key bindings it carries, so the panels can reach it. A missing file gives the defaults; a broken file or value falls back to the
// default with a log line naming the file and the field, and never stops the game.

#include <filesystem>
#include <string>

#include "game/input/KeyBindings.h"

namespace game {

struct GameSettings {
  static constexpr const char* FileName = "settings.json";
  // A UI scale of zero means "from the display's DPI".
  static constexpr float UiScaleFromDisplay = 0.0f;

  float SoundVolume = 1.0f;    // 0..1
  float MusicVolume = 0.6f;    // 0..1
  float UiScale = UiScaleFromDisplay;  // 0 or 0.5..3
  float ControlSize = 1.0f;    // 0.5..2, times the scene's size
  float ControlOpacity = 0.8f;  // 0.1..1
  bool ShowFps = false;
  bool Fullscreen = false;
  KeyBindings Keys;

  // The settings in use; the run's set-up loads them, the panels change and save them.
  static GameSettings& Active() { return _active; }

  // Told after every change to Active (and to KeyBindings::Active) that should take effect and
  // be kept. One listener at a time; without one a change only alters Active.
  using ChangeListener = void (*)();
  static void ListenForChanges(ChangeListener listener) { _listener = listener; }
  static void Changed() {
    if (_listener != nullptr) _listener();
  }
  // Defaults in Active and no listener.
  static void ResetForTests() {
    _active = GameSettings{};
    _listener = nullptr;
  }

  static GameSettings Load(const std::filesystem::path& file);
  static GameSettings FromJsonText(std::string_view text, const std::string& fileName);
  std::string ToJsonText() const;
  // Written atomically: a crash mid-write leaves the old file whole. Throws
  // std::runtime_error naming the file when it cannot be written.
  void Save(const std::filesystem::path& file) const;

  // The scale the UI uses: the setting, or the display's when the setting is zero.
  float EffectiveUiScale(float displayScale) const { return UiScale > 0.0f ? UiScale : displayScale; }

  bool operator==(const GameSettings&) const = default;

 private:
  static GameSettings _active;
  static inline ChangeListener _listener = nullptr;
};

}  // namespace game
