#pragma once
// Keeps a log from filling with one event: a warning or error identical to one of the last few
// distinct ones (a hook that fails every frame, say) is counted instead of written again, and the
// count is written once that line goes out of view, every RepeatReportInterval repeats, and
// when the log closes. Fixed storage, so counting a repeat allocates nothing. Owned by the log.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class RepeatedLines {
 public:
  static constexpr std::size_t Remembered = 8;
  static constexpr std::uint64_t RepeatReportInterval = 36'000;  // ten minutes at 60 frames a second
  static constexpr std::size_t QuotedChars = 120;

  // Writes a summary line ("... repeated N more times").
  using Report = void (*)(int level, std::string_view summary);

  // True when the line repeats one remembered and is to be left out; `report` is called for
  // any summary that is due meanwhile.
  bool Suppress(int level, std::string_view line, Report report);
  // Reports every count not yet written and forgets all lines.
  void Flush(Report report);

 private:
  struct Slot {
    std::size_t Hash = 0;
    int Level = -1;
    std::uint64_t LastUse = 0;
    std::uint64_t Repeats = 0;  // left out since the last report
    std::size_t FullLength = 0;
    std::size_t Length = 0;
    std::array<char, QuotedChars> Start{};
  };

  static bool Same(const Slot& slot, int level, std::size_t hash, std::string_view line);
  static void ReportRepeats(Slot& slot, Report report);

  std::array<Slot, Remembered> _slots{};
  std::uint64_t _clock = 0;
};

}  // namespace engine
