#pragma once
// The game's identity as the program reports it (--version, the log's first line) and as the
// per-user data folder is named.

#include <string_view>

namespace game {

struct GameInfo {
  static std::string_view Name();         // "Morrowhilldon"
  static std::string_view Organization(); // "Tamberwick", the data folder's parent
  static std::string_view Version();      // the project version, "major.minor.patch"
};

}  // namespace game
