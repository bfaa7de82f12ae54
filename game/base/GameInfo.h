#pragma once
// The game's identity as the program reports it (--version, the log's first line) and as the
// per-user data folder is named, and where its content is found.

#include <filesystem>
#include <string_view>

namespace game {

struct GameInfo {
  static std::string_view Name();         // "Morrowhilldon"
  static std::string_view Organization(); // "Tamberwick", the data folder's parent
  static std::string_view Version();      // the project version, "major.minor.patch"
  // The content folder of the game and of its tools: the folder given (--content), else the
  // installed content beside the running program, the checkout's when it runs from its build
  // folder, the current folder's content/ (engine/app/ContentLocator.h). Throws
  // engine::ContentNotFound with a one-line message naming the places looked at.
  static std::filesystem::path FindContent(const std::filesystem::path& given);
};

}  // namespace game
