/*
 * Decides whether play is allowed and counts the time played in a day. CheckAtLogin reads the rule
 * and sets _countedUntil; each CheckDuringPlay then adds the time since that mark, moves the mark
 * on and asks Refusal again. A refusal or Stop clears the mark, and without one nothing is
 * counted. Usage is held in clock ticks but stored in whole seconds, and _savedTicks remembers
 * what was last written so that the file is not rewritten on every call.
 */
#include "companion/PlayTimePolicy.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/resources/FileIO.h"

namespace companion {
namespace {

constexpr std::int64_t TicksPerDay = engine::Clock::TicksPerSecond * 86'400;
constexpr std::int64_t TicksPerHour = engine::Clock::TicksPerSecond * 3'600;

// Days and hours are plain divisions of the tick count, so tick 0 is taken as midnight and every
// day as 24 hours long.
std::int64_t DayOf(std::int64_t ticks) { return ticks / TicksPerDay; }
int HourOf(std::int64_t ticks) { return static_cast<int>((ticks % TicksPerDay) / TicksPerHour); }

constexpr std::int64_t MinutesPerDay = 24 * 60;
constexpr std::int64_t SecondsPerDay = 86'400;

// The file's JSON object; none when there is no file. A file that is not a JSON object
// throws, saying so.
std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file) {
  std::error_code error;
  // A dangling link counts as a file here, so it leads to a read error instead of passing for a
  // missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
  const nlohmann::json json = nlohmann::json::parse(engine::resources::FileIO::ReadAllText(file), nullptr, false);
  if (json.is_discarded()) throw std::runtime_error("not JSON");
  if (!json.is_object()) throw std::runtime_error("not a JSON object");
  return json;
}

// A number written with a fraction, such as 8.0, is refused as well.
bool IsHour(const nlohmann::json& value) { return value.is_number_integer() && value >= 0 && value <= 24; }

// Every key must be one the file knows: a misspelt one would silently mean its default.
void RequireKnownKeys(const nlohmann::json& json, std::initializer_list<std::string_view> keys) {
  for (const auto& [key, value] : json.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      throw std::runtime_error(fmt::format("\"{}\" is not one of its keys ({})", key, fmt::join(keys, ", ")));
    }
  }
}

// A whole number from `least` to `most` (both kept in range, so no sum with it can overflow).
std::int64_t WholeNumber(const nlohmann::json& json, std::string_view key, std::int64_t least, std::int64_t most) {
  const nlohmann::json& value = json.at(std::string(key));
  const bool whole = value.is_number_integer() || value.is_number_unsigned();
  // An unsigned value is compared as unsigned first, because one above the signed 64-bit range
  // would change its value in the conversions that follow.
  if (!whole || (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(most)) ||
      value.get<std::int64_t>() < least || value.get<std::int64_t>() > most) {
    throw std::runtime_error(fmt::format("\"{}\" is {}, not a whole number from {} to {}", key, value.dump(), least, most));
  }
  return value.get<std::int64_t>();
}

}  // namespace

// ReadUsage needs _usageFile, so _usage must stay declared after it in the class: members are
// initialised in declaration order.
PlayTimePolicy::PlayTimePolicy(std::filesystem::path dataFolder)
    : _policyFile(dataFolder / PolicyFileName),
      _usageFile(dataFolder / UsageFileName),
      _usage(ReadUsage()) {
  _savedTicks = _usage.Ticks;
}

std::int64_t PlayTimePolicy::SecondsPlayedToday() const { return _usage.Ticks / engine::Clock::TicksPerSecond; }

std::string_view PlayTimePolicy::CheckAtLogin(std::int64_t nowTicks) {
  // The rule is read here and not during play, so an edited policy takes effect at the next login.
  _rule = ReadRule();
  _countedUntil = nowTicks;
  // Time stored for any other day is dropped before the limit is tested.
  if (DayOf(nowTicks) != _usage.Day) _usage = {DayOf(nowTicks), 0};
  const std::string_view refusal = Refusal(nowTicks);
  // A refused login leaves no mark, so later calls of CheckDuringPlay count nothing.
  if (!refusal.empty()) _countedUntil.reset();
  return refusal;
}

std::string_view PlayTimePolicy::CheckDuringPlay(std::int64_t nowTicks) {
  if (!_countedUntil) return "";
  Count(nowTicks);
  const std::string_view refusal = Refusal(nowTicks);
  // Stop counts up to the same nowTicks again, which adds nothing, then clears the mark and saves.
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
  // The mark moves even when the clock went back; otherwise nothing would count until the clock
  // had passed the old mark again.
  _countedUntil = nowTicks;
  // A clock set back counts nothing; a new day starts from nothing.
  if (nowTicks <= from) return;
  if (DayOf(nowTicks) != _usage.Day) {
    // Only the part after midnight belongs to the new day: from 23:50 to 00:05 is 15 minutes, of
    // which 5 are kept.
    _usage = {DayOf(nowTicks), std::min(nowTicks - from, nowTicks % TicksPerDay)};
  } else {
    _usage.Ticks += nowTicks - from;
  }
  // Saving once per played minute keeps the count across a crash without writing every frame.
  constexpr std::int64_t TicksPerMinute = engine::Clock::TicksPerSecond * 60;
  // Compares whole minutes: going from 119 to 121 seconds passes from minute 1 to minute 2 and
  // saves. A failed save leaves _savedTicks as it was, so a later count tries again.
  if (_usage.Ticks / TicksPerMinute != _savedTicks / TicksPerMinute) SaveUsage();
}

std::string_view PlayTimePolicy::Refusal(std::int64_t nowTicks) const {
  if (_rule.Broken) return NotNow;
  // Equal hours set no limit, which is how [0, 24], stored as 0 and 0, means the whole day. With
  // [8, 21] hour 20 is inside and 21 is not; with [22, 6] hours 23 and 5 are inside and 12 is not.
  if (_rule.FromHour && _rule.UntilHour && *_rule.FromHour != *_rule.UntilHour) {
    const int hour = HourOf(nowTicks);
    const bool inside = *_rule.FromHour < *_rule.UntilHour ? hour >= *_rule.FromHour && hour < *_rule.UntilHour
                                                           : hour >= *_rule.FromHour || hour < *_rule.UntilHour;
    if (!inside) return NotNow;
  }
  // A limit of 60 minutes refuses from 3600 played seconds on, and a limit of 0 refuses at once.
  // The hours are tested first, so NotNow wins when both apply.
  if (_rule.DailyMinutes && _usage.Day == DayOf(nowTicks) && _usage.Ticks >= *_rule.DailyMinutes * 60LL * engine::Clock::TicksPerSecond) {
    return TimeLimit;
  }
  return "";
}

PlayTimePolicy::Rule PlayTimePolicy::ReadRule() const {
  Rule rule;
  try {
    const std::optional<nlohmann::json> json = ReadObject(_policyFile);
    if (!json) return rule;
    RequireKnownKeys(*json, {"DailyMinutes", "AllowedHours"});
    if (json->contains("DailyMinutes")) rule.DailyMinutes = static_cast<int>(WholeNumber(*json, "DailyMinutes", 0, MinutesPerDay));
    if (json->contains("AllowedHours")) {
      const nlohmann::json& hours = json->at("AllowedHours");
      if (!hours.is_array() || hours.size() != 2 || !IsHour(hours[0]) || !IsHour(hours[1])) {
        throw std::runtime_error(fmt::format("\"AllowedHours\" is {}, not [from, until] in whole hours 0 to 24", hours.dump()));
      }
      // Hour 24 becomes 0: [8, 24] is stored as 8 and 0, which Refusal treats as running past
      // midnight, so hours 8 to 23 are allowed.
      rule.FromHour = hours[0].get<int>() % 24;
      rule.UntilHour = hours[1].get<int>() % 24;
    }
  } catch (const std::exception& error) {
    // A policy nobody can read must not silently allow unlimited play.
    engine::Log::Error("{}: {}; expected {{\"DailyMinutes\": minutes, \"AllowedHours\": [from, until]}}; play is "
                       "refused until it is fixed",
                       _policyFile.string(), error.what());
    // A fresh rule is returned so that no value read before the error is kept.
    Rule broken;
    broken.Broken = true;
    return broken;
  }
  return rule;
}

PlayTimePolicy::Usage PlayTimePolicy::ReadUsage() const {
  try {
    const std::optional<nlohmann::json> json = ReadObject(_usageFile);
    if (!json) return {};
    RequireKnownKeys(*json, {"Day", "Seconds"});
    if (!json->contains("Day") || !json->contains("Seconds")) throw std::runtime_error("\"Day\" or \"Seconds\" is missing");
    // The upper bound keeps day times TicksPerDay within 64 bits.
    const std::int64_t day = WholeNumber(*json, "Day", 0, std::numeric_limits<std::int64_t>::max() / TicksPerDay);
    const std::int64_t seconds = WholeNumber(*json, "Seconds", 0, SecondsPerDay);
    return {day, seconds * engine::Clock::TicksPerSecond};
  } catch (const std::exception& error) {
    engine::Log::Error("{}: {}; the day's play time counts from nothing", _usageFile.string(), error.what());
    return {};
  }
}

void PlayTimePolicy::SaveUsage() {
  // Written once a played minute, through the one safe write (a new temporary of a random name).
  std::array<char, 96> text{};
  // written.size is the length the whole text needs, even if it were cut, so the buffer must hold
  // the longest one: 20 fixed characters and two numbers of at most 20 each, 60 in all.
  const auto written = fmt::format_to_n(text.data(), text.size(), "{{\"Day\":{},\"Seconds\":{}}}\n", _usage.Day, SecondsPlayedToday());
  try {
    engine::resources::FileIO::AtomicReplace(_usageFile, std::string_view(text.data(), written.size));
    _savedTicks = _usage.Ticks;
  } catch (const std::exception& error) {
    engine::Log::Error("{}", error.what());
  }
}

}  // namespace companion
