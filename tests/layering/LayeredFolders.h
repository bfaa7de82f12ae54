#pragma once
// The top folders whose includes and CMake links the layering test checks.

#include <string>
#include <vector>

namespace layering {

inline const std::vector<std::string>& LayeredFolders() {
  static const std::vector<std::string> kFolders = {"engine", "game", "app", "tools", "companion", "bench"};
  return kFolders;
}

}  // namespace layering
