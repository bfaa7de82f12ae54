#pragma once
// Finds the game's content folder for a benchmark program, the way the game does: the folder
// MORROWHILLDON_CONTENT names, else ./content, else the first `content` beside the current
// folder or one of its parents, so a program run from build/bench finds the checkout's content.
// Called once by the shared benchmark main before any benchmark runs.

#include <filesystem>

namespace bench {

class ContentFolder {
 public:
  // The folder found from `start` upwards, or empty when none holds a Scenes folder.
  static std::filesystem::path Find(const std::filesystem::path& start);
  // Find from the current folder, honouring MORROWHILLDON_CONTENT first.
  static std::filesystem::path FindForThisRun();
};

}  // namespace bench
