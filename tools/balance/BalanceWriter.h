#pragma once
// Writes a balance summary as the designer reads it (balance.md), as a picture (balance.svg:
// the deepest battle map over game time, one line per seed, and each map's clear rate as a
// bar) and as JSON for scripts (balance.json).

#include <string>

#include "tools/balance/BalanceStats.h"

namespace tools::balance {

// What the runs were, for the reports' headings.
struct RunDescription {
  std::string Seeds;
  long long Frames = 0;
};

class BalanceWriter {
 public:
  static std::string Markdown(const BalanceSummary& summary, const RunDescription& run);
  static std::string Json(const BalanceSummary& summary, const RunDescription& run);
  static std::string Svg(const BalanceSummary& summary, const RunDescription& run);
};

}  // namespace tools::balance
