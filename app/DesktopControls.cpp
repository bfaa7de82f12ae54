/*
 * Connects the stored settings to the window, sound, touch controls and canvas scale, and handles
 * the desktop keys, map music and FPS label. The constructor loads the settings and applies them,
 * and only then listens for changes; from there each change is applied and saved through
 * OnSettingsChanged. PollInput reads the keys, while LayOutUi follows the map and refreshes the
 * label. Sound and settings callbacks are plain functions, so they reach the live object through
 * two file-level pointers that the destructor clears.
 */
#include "app/DesktopControls.h"

#include <fmt/format.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GameView.h"
#include "game/base/SessionFront.h"
#include "game/base/Sound.h"
#include "game/base/Tips.h"
#include "game/data/GameData.h"
#include "game/input/KeyBindings.h"
#include "game/input/TouchControls_UI.h"

namespace app {
namespace {

using engine::input::Input;
using engine::input::Key;

constexpr const char* FpsObjectName = "FpsOverlay";
// Not owned: points at the _sound of the DesktopControls that plugged it in, and is null while no
// sound is open.
engine::sound::SoundService* PluggedSound = nullptr;
DesktopControls* Listening = nullptr;

void PlayPlugged(std::string_view name) {
  if (PluggedSound != nullptr) PluggedSound->Play(name);
}
void PlayMusicPlugged(std::string_view name) {
  if (PluggedSound != nullptr) PluggedSound->PlayMusic(name);
}

// A round gold shield with a darker rim and a red boss, drawn at start-up for the title bar.
void SetWindowIcon(SDL_Window* window) {
  constexpr int Size = 32;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  auto* pixels = static_cast<Uint8*>(icon->pixels);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      // Distances are measured from the pixel's centre to the icon's centre. Pixel (16, 16) gives
      // dx = dy = 0.5 and a distance of about 0.7, inside the boss; corner (0, 0) gives about
      // 21.9, outside the rim and so transparent.
      const float dx = static_cast<float>(x) + 0.5f - Size / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - Size / 2.0f;
      const float distance = std::sqrt(dx * dx + dy * dy);
      // Rows are stepped by pitch, not Size * 4, because a surface may pad its rows.
      Uint8* pixel = pixels + y * icon->pitch + x * 4;
      const bool boss = distance < 5.0f, face = distance < 12.5f, rim = distance < 15.5f;
      pixel[0] = boss ? 200 : face ? 235 : 150;
      pixel[1] = boss ? 50 : face ? 185 : 95;
      pixel[2] = boss ? 40 : face ? 60 : 30;
      pixel[3] = rim ? 255 : 0;
    }
  }
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
}

}  // namespace

// The order matters: the settings must be loaded before the key bindings are copied from them and
// before ApplySettings reads them. Listening comes last, so nothing done here triggers a save.
DesktopControls::DesktopControls(std::filesystem::path dataFolder, engine::render::Window* window, bool openSound,
                                 std::optional<float> uiScale)
    : _dataFolder(std::move(dataFolder)), _window(window), _uiScaleOverride(uiScale) {
  game::GameSettings::Active() = game::GameSettings::Load(_dataFolder / game::GameSettings::FileName);
  // Kept so that ApplySettings can tell a scale picked during the run from the one loaded.
  _uiScaleInFile = game::GameSettings::Active().UiScale;
  game::KeyBindings::Active() = game::GameSettings::Active().Keys;
  if (openSound && _sound.Open()) {
    const int loaded = _sound.LoadFolder(engine::resources::ContentRoot::Root() / "Sounds");
    engine::Log::Info("{} sounds loaded", loaded);
    PluggedSound = &_sound;
    game::Sound::Plug({&PlayPlugged, &PlayMusicPlugged});
  }
  if (_window != nullptr) SetWindowIcon(_window->Handle());
  ApplySettings();
  Listening = this;
  game::GameSettings::ListenForChanges(&DesktopControls::OnSettingsChanged);
}

DesktopControls::~DesktopControls() {
  // Each pointer is cleared only if it still refers to this object, so a newer DesktopControls
  // keeps its own hookup.
  if (Listening == this) {
    game::GameSettings::ListenForChanges(nullptr);
    Listening = nullptr;
  }
  if (PluggedSound == &_sound) {
    game::Sound::Unplug();
    PluggedSound = nullptr;
  }
}

void DesktopControls::OnSettingsChanged() {
  if (Listening == nullptr) return;
  // Applied before saving, because ApplySettings may set Fullscreen back to what the window really
  // has, and that value belongs in the file.
  Listening->ApplySettings();
  Listening->SaveSettings();
}

void DesktopControls::ApplySettings() {
  game::GameSettings& settings = game::GameSettings::Active();
  _sound.SetVolumes(settings.SoundVolume, settings.MusicVolume);
  game::TouchControls_UI::PlayerOpacity = settings.ControlOpacity;
  game::TouchControls_UI::PlayerSize = settings.ControlSize;
  // The canvas already fits the window, so "from the display" is its own factor.
  if (_uiScaleOverride && settings.UiScale != _uiScaleInFile) _uiScaleOverride.reset();  // the player picked a scale
  // With an override of 1.5 and 1.0 in the file, changing a volume leaves 1.5 in force; picking
  // 1.25 differs from 1.0, so the override is dropped for the rest of the run. The override itself
  // is never put into the settings, which keeps it out of the file.
  engine::ui::Canvas::PlayerScale = _uiScaleOverride ? *_uiScaleOverride : settings.EffectiveUiScale(1.0f);
  if (_window != nullptr && settings.Fullscreen != _window->Fullscreen()) {
    // A window manager refusing full screen leaves the setting as the window is.
    if (!_window->SetFullscreen(settings.Fullscreen)) settings.Fullscreen = _window->Fullscreen();
  }
}

void DesktopControls::SaveSettings() {
  // The bindings in use are a separate copy from the one in the settings, so they are copied back
  // before each save or a rebound key would be lost.
  game::GameSettings::Active().Keys = game::KeyBindings::Active();
  try {
    game::GameSettings::Active().Save(_dataFolder / game::GameSettings::FileName);
  } catch (const std::exception& error) {
    // The game goes on with the setting in force; only the file is behind.
    engine::Log::Warning("settings not saved: {}", error.what());
  }
}

void DesktopControls::OnPausedChanged(bool paused) { _sound.SetMuted(paused); }

void DesktopControls::SaveBeforeBackground() {
  const game::GameView* view = game::GameView::Instance();
  game::SessionFront* session = game::SessionFront::Instance();
  // Saves only with a view, a session and a game in progress; on a title screen without one there
  // is nothing to write.
  if (view == nullptr || session == nullptr || view->SavedGame() == nullptr) return;
  engine::Log::Info("going to the background: saving");
  session->Save();
}

void DesktopControls::PollInput() { HandleKeys(); }

void DesktopControls::HandleKeys() {
  if (Input::GetKeyDown(Key::F3)) {
    game::GameSettings::Active().ShowFps = !game::GameSettings::Active().ShowFps;
    SaveSettings();
  }
  // Return must go down in this frame while Alt is merely held, so keeping both pressed toggles
  // once.
  const bool altEnter = Input::GetKeyDown(Key::Return) && (Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt));
  if (Input::GetKeyDown(Key::F11) || altEnter) ToggleFullscreen();
  if (Input::GetKeyDown(Key::F12)) TakeScreenshot();
}

void DesktopControls::ToggleFullscreen() {
  if (_window == nullptr) return;
  const bool wanted = !_window->Fullscreen();
  // The setting changes only after the window has accepted the switch, so a refusal leaves both
  // setting and file as they were.
  if (!_window->SetFullscreen(wanted)) return;
  game::GameSettings::Active().Fullscreen = wanted;
  SaveSettings();
}

std::filesystem::path DesktopControls::ScreenshotPath(const std::filesystem::path& dataFolder, const std::tm& localTime) {
  // The result has a fixed length of 23 characters plus the terminator, for example
  // 2024-01-31_23-59-59.png. It uses no colons, which some file systems refuse.
  char name[32];
  std::strftime(name, sizeof(name), "%Y-%m-%d_%H-%M-%S.png", &localTime);
  return dataFolder / "screenshots" / name;
}

void DesktopControls::TakeScreenshot() {
  if (_renderer == nullptr) return;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  const std::filesystem::path file = ScreenshotPath(_dataFolder, local);
  try {
    engine::resources::FileIO::CreatePrivateFolders(file.parent_path());
  } catch (const std::exception& error) {
    engine::Log::Warning("screenshot: {}", error.what());
  }
  _renderer->RequestScreenshot(file);
  game::Tips::Add(fmt::format("截图已保存 {}", file.filename().string()), 3);
}

void DesktopControls::LayOutUi() {
  FollowMap();
  ShowFps();
}

// Home music at home, battle music on a battle map; the gate sounds as a map change begins.
void DesktopControls::FollowMap() {
  const game::GameView* front = game::GameView::Instance();
  if (front == nullptr) return;
  const bool changing = front->ChangingMap();
  // Only the step from not changing to changing plays the gate; without _wasChangingMap it would
  // start again on every call during the change.
  if (changing && !_wasChangingMap) game::Sound::Play(game::Sound::Gate);
  _wasChangingMap = changing;
  // Music waits until the change is over, so the old map's track is not asked for again midway.
  if (const game::GameData* data = front->SavedGame(); data != nullptr && !changing) game::Sound::PlayMusicForMap(data->MapKey);
}

std::string DesktopControls::FpsLine(float frameSeconds) {
  // Guards the division below; a zero frame time has no rate.
  if (frameSeconds <= 0.0f) return "-- FPS";
  return fmt::format("{:.0f} FPS  {:.1f} ms", 1.0f / frameSeconds, frameSeconds * 1000.0f);
}

std::string DesktopControls::FpsLine(float frameSeconds, int drawCalls, std::int64_t triangles) {
  // Counts below ten thousand are printed whole, larger ones in thousands: 9999 stays 9999, and
  // 12345 becomes 12.3k.
  const std::string count = triangles < 10'000 ? fmt::format("{}", triangles)
                                               : fmt::format("{:.1f}k", static_cast<double>(triangles) / 1000.0);
  return fmt::format("{}  {} draws  {} tris", FpsLine(frameSeconds), drawCalls, count);
}

// The corner label lives under the main canvas, made the first time it is wanted.
void DesktopControls::ShowFps() {
  engine::ui::Canvas* canvas = engine::ui::Canvas::Main();
  if (canvas == nullptr) return;
  engine::GameObject& root = canvas->GetGameObject();
  // Looked up by name on each call instead of being kept as a pointer, so a new main canvas simply
  // gets a label of its own.
  engine::GameObject* label = root.FindChild(FpsObjectName);
  const bool wanted = game::GameSettings::Active().ShowFps;
  if (label == nullptr) {
    if (!wanted) return;
    label = &root.CreateChild(FpsObjectName);
    auto& rect = label->AddComponent<engine::ui::RectTransform>();
    // The bottom edge between the joystick and the action buttons is the place the game
    // leaves free (the top corners hold the state bar and the menu buttons).
    rect.AnchorMin = rect.AnchorMax = engine::Vector2(0.5f, 0.0f);
    rect.Size = engine::Vector2(520.0f, 36.0f);
    rect.Offset = engine::Vector2(0.0f, 24.0f);
    auto& text = label->AddComponent<engine::ui::Text>();
    text.FontSize = 24.0f;
    text.Alignment = engine::ui::TextAlignment::LowerCenter;
  }
  label->SetActive(wanted);
  if (!wanted) return;
  // Real frame time, smoothed, so the number is readable; refreshed four times a second.
  const float frame = engine::Time::DeltaTime() > 0.0f ? engine::Time::DeltaTime() : _smoothedFrame;
  // Moves a tenth of the way to the new value: from 16.7 ms, a single 50 ms frame raises the
  // average to about 20 ms.
  _smoothedFrame += (frame - _smoothedFrame) * 0.1f;
  // Starts at zero, so the first visible call writes the text at once; after that, at 60 FPS,
  // about every fifteenth call does.
  _fpsRefresh -= frame;
  if (_fpsRefresh > 0.0f) return;
  _fpsRefresh = 0.25f;
  const std::string line = _renderer != nullptr
                               ? FpsLine(_smoothedFrame, _renderer->LastDrawCalls(), _renderer->LastTriangles())
                               : FpsLine(_smoothedFrame);
  label->GetComponent<engine::ui::Text>()->SetText(line);
}

}  // namespace app
