/*
 * Counts lines equal to one of a small remembered set instead of letting them through. An unknown
 * line takes over the least recently used slot, and counts go out through the caller's function on
 * that takeover, at the interval and on Flush.
 */
#include "engine/base/RepeatedLines.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace engine {

// Text past QuotedChars is not stored, so beyond it only the hash and the full length tell two
// lines apart.
bool RepeatedLines::Same(const Slot& slot, int level, std::size_t hash, std::string_view line) {
  return slot.Level == level && slot.Hash == hash && slot.FullLength == line.size() &&
         std::string_view(slot.Start.data(), slot.Length) == line.substr(0, slot.Length);
}

bool RepeatedLines::Suppress(int level, std::string_view line, Report report) {
  const std::size_t hash = std::hash<std::string_view>{}(line);
  ++_clock;
  for (Slot& slot : _slots) {
    if (!Same(slot, level, hash, line)) continue;
    slot.LastUse = _clock;
    if (++slot.Repeats == RepeatReportInterval) ReportRepeats(slot, report);
    return true;
  }
  // A new line takes the place of the one seen longest ago, whose count is written first.
  Slot& oldest = *std::min_element(_slots.begin(), _slots.end(),
                                   [](const Slot& left, const Slot& right) { return left.LastUse < right.LastUse; });
  // Must come before the slot is overwritten, as the summary quotes its text; it also leaves
  // Repeats at zero for the new line.
  ReportRepeats(oldest, report);
  oldest.Hash = hash;
  oldest.Level = level;
  oldest.LastUse = _clock;
  oldest.FullLength = line.size();
  oldest.Length = std::min(line.size(), QuotedChars);
  std::copy_n(line.begin(), oldest.Length, oldest.Start.begin());
  return false;
}

void RepeatedLines::Flush(Report report) {
  for (Slot& slot : _slots) {
    ReportRepeats(slot, report);
    slot = Slot{};
  }
  _clock = 0;
}

// A line seen five times was written once, so its summary says 4 more times.
void RepeatedLines::ReportRepeats(Slot& slot, Report report) {
  if (slot.Repeats == 0) return;
  fmt::memory_buffer summary;
  fmt::format_to(fmt::appender(summary), "(the line \"{}{}\" repeated {} more times)",
                 std::string_view(slot.Start.data(), slot.Length), slot.FullLength > slot.Length ? "..." : "",
                 slot.Repeats);
  slot.Repeats = 0;
  report(slot.Level, std::string_view(summary.data(), summary.size()));
}

}  // namespace engine
