#pragma once
// What a desktop player expects around the game itself: the settings file loaded at start-up,
// applied (volumes, control size and opacity, UI scale, full screen) and saved whenever a key
// or the settings panel changes one (GameSettings::Changed), the sound opened and plugged into the game's sound front
// (music following the map, the gate heard when a map change begins, muted while paused),
// the save when the program goes to the background, F3 and the setting for the FPS corner,
// F11 and Alt+Enter for full screen, F12 for a screenshot in screenshots/ of the data folder.
// Owned by the run's EngineServices; registered with the application after the focus pause.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/FrameSystem.h"
#include "engine/sound/SoundService.h"
#include "game/input/GameSettings.h"

namespace engine::render {
class GlRenderer;
class Window;
}  // namespace engine::render

namespace app {

class DesktopControls final : public engine::FrameSystem {
 public:
  // `window` and the renderer may be missing (headless); `openSound` opens the audio device.
  // `uiScale` (--ui-scale) is this run's UI scale over the display's and the settings file's,
  // until the player picks one on the settings panel; it is never written to the file.
  DesktopControls(std::filesystem::path dataFolder, engine::render::Window* window, bool openSound,
                  std::optional<float> uiScale = std::nullopt);
  ~DesktopControls() override;
  DesktopControls(const DesktopControls&) = delete;
  DesktopControls& operator=(const DesktopControls&) = delete;

  void SetRenderer(engine::render::GlRenderer* renderer) { _renderer = renderer; }

  // The sound service, open or not (silent when closed).
  const engine::sound::SoundService& Sound() const { return _sound; }

  // The pause began or ended: the sound mutes and comes back.
  void OnPausedChanged(bool paused);
  // The program goes to the background: saves through the game when a game is running.
  static void SaveBeforeBackground();

  void PollInput() override;
  void LayOutUi() override;

  // The file a screenshot taken at `localTime` goes to: screenshots/YYYY-MM-DD_HH-MM-SS.png.
  static std::filesystem::path ScreenshotPath(const std::filesystem::path& dataFolder, const std::tm& localTime);
  // "60 FPS  16.7 ms" for the corner, from a smoothed frame time in seconds.
  static std::string FpsLine(float frameSeconds);
  // The corner's line with the last frame's draw calls and triangles beside the frame rate:
  // "60 FPS  16.7 ms  25 draws  7.3k tris".
  static std::string FpsLine(float frameSeconds, int drawCalls, std::int64_t triangles);

 private:
  static void OnSettingsChanged();
  void ApplySettings();
  void SaveSettings();
  void HandleKeys();
  void ToggleFullscreen();
  void TakeScreenshot();
  void FollowMap();
  void ShowFps();

  std::filesystem::path _dataFolder;
  engine::render::Window* _window;
  engine::render::GlRenderer* _renderer = nullptr;
  engine::sound::SoundService _sound;
  std::optional<float> _uiScaleOverride;
  float _uiScaleInFile = 0.0f;
  bool _wasChangingMap = false;
  float _smoothedFrame = 1.0f / 60.0f;
  float _fpsRefresh = 0.0f;
};

}  // namespace app
