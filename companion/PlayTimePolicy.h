#pragma once
// The optional play-time rule of the desktop companion, read from "PlayTimePolicy.json" in the
// data folder: {"DailyMinutes": 60, "AllowedHours": [8, 21]} (play from 08:00 until 21:00
// local time; an end before the start runs past midnight, [0, 24] is the whole day). Without
// the file play is unlimited.
// The day's play time is counted across runs in "PlayTime.json" ({"Day": d, "Seconds": 0 to
// 86400}); one that cannot be trusted is an error naming it and counts from nothing. Owned by the StoreCompanion,
// which asks at login and then once per frame while a player is logged in.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace companion {

class PlayTimePolicy {
 public:
  static constexpr const char* PolicyFileName = "PlayTimePolicy.json";
  static constexpr const char* UsageFileName = "PlayTime.json";
  static constexpr std::string_view TimeLimit = "time_limit";
  static constexpr std::string_view NotNow = "not_now";

  explicit PlayTimePolicy(std::filesystem::path dataFolder);

  // Reads the policy file again; "" when play may start at `nowTicks`, else the refusal.
  std::string_view CheckAtLogin(std::int64_t nowTicks);
  // Counts the time since the last call as played; "" while play may go on, else the refusal
  // (and counting stops until the next login).
  std::string_view CheckDuringPlay(std::int64_t nowTicks);
  // Stops counting (logout); the day's time is saved.
  void Stop(std::int64_t nowTicks);

  // Seconds played on the day of the last count.
  std::int64_t SecondsPlayedToday() const;

 private:
  struct Rule {
    std::optional<int> DailyMinutes;
    std::optional<int> FromHour;
    std::optional<int> UntilHour;
    bool Broken = false;
  };
  struct Usage {
    std::int64_t Day = -1;
    std::int64_t Ticks = 0;
  };

  Rule ReadRule() const;
  Usage ReadUsage() const;
  void SaveUsage();
  void Count(std::int64_t nowTicks);
  std::string_view Refusal(std::int64_t nowTicks) const;

  std::filesystem::path _policyFile;
  std::filesystem::path _usageFile;
  Rule _rule;
  Usage _usage;
  std::optional<std::int64_t> _countedUntil;
  std::int64_t _savedTicks = 0;
};

}  // namespace companion
