#include "game/ui/SettingValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

using Value = SettingValues::Value;

constexpr std::array<std::string_view, SettingValues::Count> Labels{
    "音效音量", "音乐音量", "界面缩放", "按键大小", "按键透明度", "显示帧率", "全屏"};

struct NumberStep {
  float Min;
  float Max;
  float StepsPerUnit;  // 10: steps of 0.1
};

// Whole steps counted from zero and divided back, so repeated presses never drift off the grid
// and 0.9 is the 0.9 a file holds.
float StepNumber(float current, NumberStep range, int direction) {
  const float steps = std::round(current * range.StepsPerUnit) + static_cast<float>(direction > 0 ? 1 : -1);
  return std::clamp(steps / range.StepsPerUnit, range.Min, range.Max);
}

// "From the display" is the canvas's own fit, one times it.
float Effective(float scale) { return scale > 0.0f ? scale : 1.0f; }

// The next step beyond the scale in use in the button's direction (the steps run from small
// to large), so a hand-written scale between steps or past the last one moves sensibly.
bool StepUiScale(float& scale, int direction) {
  const auto& steps = SettingValues::UiScaleSteps;
  const float now = Effective(scale);
  const float* next = nullptr;
  for (const float& step : steps) {
    if (direction > 0 && Effective(step) > now + 1e-4f) {
      next = &step;
      break;
    }
    if (direction < 0 && Effective(step) < now - 1e-4f) next = &step;
  }
  if (next == nullptr) return false;
  scale = *next;
  return true;
}

bool SetNumber(float& field, NumberStep range, int direction) {
  const float before = field;
  field = StepNumber(field, range, direction);
  return field != before;
}

std::string Percent(float value) { return fmt::format("{}%", static_cast<int>(std::lround(value * 100.0f))); }

}  // namespace

std::string_view SettingValues::Label(Value value) { return Labels.at(static_cast<std::size_t>(value)); }

bool SettingValues::IsSwitch(Value value) { return value == Value::ShowFps || value == Value::Fullscreen; }

std::string SettingValues::Shown(Value value, const GameSettings& settings) {
  switch (value) {
    case Value::SoundVolume: return Percent(settings.SoundVolume);
    case Value::MusicVolume: return Percent(settings.MusicVolume);
    case Value::UiScale: return settings.UiScale > 0.0f ? Percent(settings.UiScale) : std::string("跟随屏幕");
    case Value::ControlSize: return Percent(settings.ControlSize);
    case Value::ControlOpacity: return Percent(settings.ControlOpacity);
    case Value::ShowFps: return settings.ShowFps ? "开" : "关";
    case Value::Fullscreen: return settings.Fullscreen ? "开" : "关";
    case Value::Count: break;
  }
  return {};
}

bool SettingValues::Step(Value value, GameSettings& settings, int direction) {
  switch (value) {
    case Value::SoundVolume: return SetNumber(settings.SoundVolume, {0.0f, 1.0f, 10.0f}, direction);
    case Value::MusicVolume: return SetNumber(settings.MusicVolume, {0.0f, 1.0f, 10.0f}, direction);
    case Value::UiScale: return StepUiScale(settings.UiScale, direction);
    case Value::ControlSize: return SetNumber(settings.ControlSize, {0.5f, 2.0f, 4.0f}, direction);
    case Value::ControlOpacity: return SetNumber(settings.ControlOpacity, {0.1f, 1.0f, 10.0f}, direction);
    case Value::ShowFps: settings.ShowFps = !settings.ShowFps; return true;
    case Value::Fullscreen: settings.Fullscreen = !settings.Fullscreen; return true;
    case Value::Count: break;
  }
  return false;
}

}  // namespace game
