#include "companion/PlayTimePolicy.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/resources/FileIO.h"

namespace companion {
namespace {

constexpr std::int64_t TicksPerDay = engine::Clock::TicksPerSecond * 86'400;
constexpr std::int64_t TicksPerHour = engine::Clock::TicksPerSecond * 3'600;

std::int64_t DayOf(std::int64_t ticks) { return ticks / TicksPerDay; }
int HourOf(std::int64_t ticks) { return static_cast<int>((ticks % TicksPerDay) / TicksPerHour); }

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
}

bool IsHour(const nlohmann::json& value) { return value.is_number_integer() && value >= 0 && value <= 24; }

}  // namespace

PlayTimePolicy::PlayTimePolicy(std::filesystem::path dataFolder)
    : _policyFile(dataFolder / PolicyFileName),
      _usageFile(dataFolder / UsageFileName),
      _usage(ReadUsage()) {
  _savedTicks = _usage.Ticks;
}

std::int64_t PlayTimePolicy::SecondsPlayedToday() const { return _usage.Ticks / engine::Clock::TicksPerSecond; }

std::string_view PlayTimePolicy::CheckAtLogin(std::int64_t nowTicks) {
  _rule = ReadRule();
  _countedUntil = nowTicks;
  if (DayOf(nowTicks) != _usage.Day) _usage = {DayOf(nowTicks), 0};
  const std::string_view refusal = Refusal(nowTicks);
  if (!refusal.empty()) _countedUntil.reset();
  return refusal;
}

std::string_view PlayTimePolicy::CheckDuringPlay(std::int64_t nowTicks) {
  if (!_countedUntil) return "";
  Count(nowTicks);
  const std::string_view refusal = Refusal(nowTicks);
  if (!refusal.empty()) Stop(nowTicks);
  return refusal;
}

void PlayTimePolicy::Stop(std::int64_t nowTicks) {
  if (_countedUntil) Count(nowTicks);
  _countedUntil.reset();
  SaveUsage();
}

void PlayTimePolicy::Count(std::int64_t nowTicks) {
  const std::int64_t from = *_countedUntil;
  _countedUntil = nowTicks;
  // A clock set back counts nothing; a new day starts from nothing.
  if (nowTicks <= from) return;
  if (DayOf(nowTicks) != _usage.Day) {
    _usage = {DayOf(nowTicks), std::min(nowTicks - from, nowTicks % TicksPerDay)};
  } else {
    _usage.Ticks += nowTicks - from;
  }
  // Saving once per played minute keeps the count across a crash without writing every frame.
  constexpr std::int64_t TicksPerMinute = engine::Clock::TicksPerSecond * 60;
  if (_usage.Ticks / TicksPerMinute != _savedTicks / TicksPerMinute) SaveUsage();
}

std::string_view PlayTimePolicy::Refusal(std::int64_t nowTicks) const {
  if (_rule.Broken) return NotNow;
  if (_rule.FromHour && _rule.UntilHour && *_rule.FromHour != *_rule.UntilHour) {
    const int hour = HourOf(nowTicks);
    const bool inside = *_rule.FromHour < *_rule.UntilHour ? hour >= *_rule.FromHour && hour < *_rule.UntilHour
                                                           : hour >= *_rule.FromHour || hour < *_rule.UntilHour;
    if (!inside) return NotNow;
  }
  if (_rule.DailyMinutes && _usage.Day == DayOf(nowTicks) && _usage.Ticks >= *_rule.DailyMinutes * 60LL * engine::Clock::TicksPerSecond) {
    return TimeLimit;
  }
  return "";
}

PlayTimePolicy::Rule PlayTimePolicy::ReadRule() const {
  const std::optional<nlohmann::json> json = ReadJson(_policyFile);
  if (!json) return {};
  Rule rule;
  const bool isObject = json->is_object();
  if (isObject && json->contains("DailyMinutes")) {
    const nlohmann::json& minutes = json->at("DailyMinutes");
    if (minutes.is_number_integer() && minutes >= 0) rule.DailyMinutes = minutes.get<int>();
    else rule.Broken = true;
  }
  if (isObject && json->contains("AllowedHours")) {
    const nlohmann::json& hours = json->at("AllowedHours");
    if (hours.is_array() && hours.size() == 2 && IsHour(hours[0]) && IsHour(hours[1])) {
      rule.FromHour = hours[0].get<int>() % 24;
      rule.UntilHour = hours[1].get<int>() % 24;
    } else {
      rule.Broken = true;
    }
  }
  if (!isObject) rule.Broken = true;
  // A policy nobody can read must not silently allow unlimited play.
  if (rule.Broken) {
    engine::Log::Error("{}: expected {{\"DailyMinutes\": minutes, \"AllowedHours\": [from, until]}} with whole "
                       "minutes and hours 0 to 24; play is refused until it is fixed",
                       _policyFile.string());
  }
  return rule;
}

PlayTimePolicy::Usage PlayTimePolicy::ReadUsage() const {
  const std::optional<nlohmann::json> json = ReadJson(_usageFile);
  if (!json) return {};
  if (json->is_object() && json->contains("Day") && json->contains("Seconds") && json->at("Day").is_number_integer() &&
      json->at("Seconds").is_number_integer()) {
    return {json->at("Day").get<std::int64_t>(), json->at("Seconds").get<std::int64_t>() * engine::Clock::TicksPerSecond};
  }
  engine::Log::Warning("{}: unreadable play time; the day's count starts from nothing", _usageFile.string());
  return {};
}

void PlayTimePolicy::SaveUsage() {
  // Written once a played minute, through the one safe write (a new temporary of a random name).
  std::array<char, 96> text{};
  const auto written = fmt::format_to_n(text.data(), text.size(), "{{\"Day\":{},\"Seconds\":{}}}\n", _usage.Day, SecondsPlayedToday());
  try {
    engine::resources::FileIO::AtomicReplace(_usageFile, std::string_view(text.data(), written.size));
    _savedTicks = _usage.Ticks;
  } catch (const std::exception& error) {
    engine::Log::Error("{}", error.what());
  }
}

}  // namespace companion
