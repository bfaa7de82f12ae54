#pragma once
// The seed of the game's one random generator (engine::Random) for a run, chosen once at start:
// --seed when given, else the seed a replayed recording was made with, else 1 for an autoplay
// run (one seed plays one run), else the clock. Every draw of the run (combat rolls, the
// fighters' choices, the autoplay's choices) follows from it, so the log line naming it is
// enough to play the same run again.

#include <cstdint>
#include <optional>
#include <string>

#include "app/RunOptions.h"

namespace app {

struct RunSeed {
  std::uint32_t Value = 0;
  std::string Source;  // "--seed", "the recording", "autoplay's default" or "the clock"

  static RunSeed Choose(const RunOptions& options, std::optional<std::uint32_t> recordedSeed);
  // Seeds engine::Random and says so in the log.
  void Apply() const;
};

}  // namespace app
