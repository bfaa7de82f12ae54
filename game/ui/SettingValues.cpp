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

// The step nearest to the scale in use (a hand-edited file may hold any value in range).
std::size_t UiScaleIndex(float scale) {
  const auto& steps = SettingValues::UiScaleSteps;
  const float effective = scale > 0.0f ? scale : 1.0f;
  std::size_t best = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const float candidate = steps[i] > 0.0f ? steps[i] : 1.0f;
    const float bestValue = steps[best] > 0.0f ? steps[best] : 1.0f;
    if (std::abs(candidate - effective) < std::abs(bestValue - effective)) best = i;
  }
  return best;
}

bool StepUiScale(float& scale, int direction) {
  const std::size_t index = UiScaleIndex(scale);
  const std::size_t last = SettingValues::UiScaleSteps.size() - 1;
  const std::size_t next = direction > 0 ? std::min(index + 1, last) : (index == 0 ? 0 : index - 1);
  const float before = scale;
  scale = SettingValues::UiScaleSteps[next];
  return scale != before;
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
